#pragma once

// The program's look: one skin object that the main window owns, applies to the
// whole program and lends to bet systems for their frames.

#include "Skin.h"

// The program's skin: palette colours and a style sheet for the settings panels.
TSkin DefaultSkin();

// Gives every window of the program the skin's palette and style sheet.
void ApplySkin(const TSkin &Skin);
