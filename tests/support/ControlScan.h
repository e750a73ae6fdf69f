#pragma once

// Reads the controls of the window classes out of their headers, so that the
// private-control check (PrivateControls.h) covers every control that a header
// declares, whichever section it is in, without a list kept by hand.
//
// A window class is a class defined at namespace scope, or a struct there that
// derives from another (a widget); a plain struct is an aggregate, public by
// design, that may hand controls over (TSettingsPreviews::TControls). Its controls
// are its data members declared directly in its body as one pointer
// ("QPushButton *btnStart;", "TGroupPanel *pnlTesting = nullptr;") whose name is
// not a field's (F and a capital: FHost, FPreviews). Members by value (the skin
// object, the picture list), smart and guarded pointers, static members and the
// members of nested types are not controls.

#include <string>
#include <vector>

struct TWindowControls {
  std::string Class;                  // qualified with its named namespaces
  std::vector<std::string> Controls;  // in the header's order

  bool operator==(const TWindowControls &) const = default;
};

// The classes of Header (the text of one header) with at least one control.
std::vector<TWindowControls> ScanControls(const std::string &Header);

struct TScannedHeader {
  std::string Include;  // as the check includes it, e.g. "frmMain.h"
  std::vector<TWindowControls> Windows;
};

// The check's text: the includes of the headers with controls, one concept per
// control name and one assertion per window and control.
std::string PrivateControlsCheck(const std::vector<TScannedHeader> &Headers);
