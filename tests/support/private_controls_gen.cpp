// private_controls_gen OUTPUT HEADER...: writes the private-control check of the
// window classes in HEADERs (ControlScan.h) to OUTPUT, which a check file
// includes. OUTPUT is rewritten only when its text changes, so that a header
// edited without touching its controls rebuilds nothing.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "ControlScan.h"

namespace {

bool ReadFile(const std::filesystem::path &Path, std::string &Text) {
  std::ifstream in(Path, std::ios::binary);
  if (!in) return false;
  std::ostringstream content;
  content << in.rdbuf();
  Text = content.str();
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2) {
    std::cerr << "usage: private_controls_gen OUTPUT HEADER...\n";
    return 2;
  }
  std::vector<TScannedHeader> headers;
  for (int i = 2; i < argc; ++i) {
    const std::filesystem::path path(argv[i]);
    std::string text;
    if (!ReadFile(path, text)) {
      std::cerr << "private_controls_gen: cannot read " << path << "\n";
      return 1;
    }
    headers.push_back({path.filename().string(), ScanControls(text)});
  }
  const std::string check = PrivateControlsCheck(headers);
  std::string old;
  if (ReadFile(argv[1], old) && old == check) return 0;
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << check;
  out.close();
  if (!out) {
    std::cerr << "private_controls_gen: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
