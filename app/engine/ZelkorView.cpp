/*
 * Defines the progress view's virtual destructor out of line, defaulted.
 */
#include "ZelkorView.h"

IZelkorProgressView::~IZelkorProgressView() = default;
