#pragma once

// Rovcore is built with hidden visibility: only what carries ROVCORE_EXPORT is
// seen by the program and the plug-ins, so both sides bind to one definition of
// each class, its vtable and its type information.
#if defined(ROVCORE_BUILDING)
#define ROVCORE_EXPORT __attribute__((visibility("default")))
#else
#define ROVCORE_EXPORT __attribute__((visibility("default")))
#endif

// Entry points a plug-in library exports by name.
#define ROV_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
