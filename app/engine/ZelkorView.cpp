#include "ZelkorView.h"

IZelkorView::~IZelkorView() = default;
