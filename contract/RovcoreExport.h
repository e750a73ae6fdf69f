#pragma once

// Rovcore is built with hidden visibility: only what carries ROVCORE_EXPORT is
// seen by the program and the plug-ins, so both sides bind to one definition of
// each class, its vtable and its type information. On ELF the mark is the same
// when Rovcore is built and when it is used: a default-visible declaration binds
// to the one definition in libRovcore.so.
#define ROVCORE_EXPORT __attribute__((visibility("default")))

// Entry points a plug-in library exports by name.
#define ROV_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
