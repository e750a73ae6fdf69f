#pragma once

// The keys of the program's grids.

class QAbstractItemView;

// Tab and Shift+Tab take the focus from Grid on to the next or previous control,
// as from every other control; the arrow keys, Home, End and the page keys move
// the current cell within it. A table view would otherwise walk its cells by Tab,
// one press per cell before the user gets past it.
void SetGridKeys(QAbstractItemView *Grid);
