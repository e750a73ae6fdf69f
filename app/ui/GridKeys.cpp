/*
 * Stops Tab from walking a grid's cells, so Tab leaves the grid.
 */
#include "GridKeys.h"

#include <QAbstractItemView>

void SetGridKeys(QAbstractItemView *Grid) { Grid->setTabKeyNavigation(false); }
