// The layers that keep the logic testable without windows, checked on the sources:
// contract (Rovcore) <- logic libraries (Qt Core only) <- window library <- program,
// and the plug-in on the contract alone. Includes go only that way. Each finding
// names the file, the line and the include.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

enum class TLayer { Contract, Logic, Windows, Program, Plugin };

const char *LayerName(TLayer L) {
  switch (L) {
    case TLayer::Contract:
      return "contract";
    case TLayer::Logic:
      return "logic";
    case TLayer::Windows:
      return "windows";
    case TLayer::Program:
      return "program";
    case TLayer::Plugin:
      return "plugin";
  }
  return "?";
}

// Whether a file of layer From may include a header of layer To.
bool MayInclude(TLayer From, TLayer To) {
  if (From == TLayer::Plugin) return To == TLayer::Plugin || To == TLayer::Contract;
  if (To == TLayer::Plugin) return false;  // the program meets a plug-in only through the contract
  return int(To) <= int(From);
}

struct TInclude {
  int Line;
  std::string Text;  // the line as written
  std::string Name;  // what is between the quotes or the angle brackets
  bool Angle;
};

struct TSources {
  std::map<std::string, TLayer> Layer;          // absolute path -> layer
  std::map<std::string, TLayer> ByName;         // file name -> layer
  std::map<std::string, std::string> QtHeader;  // Qt header name -> its module

  TSources() {
    std::ifstream list(ROVANTA_LAYERS);
    std::string line;
    while (std::getline(list, line)) {
      const size_t tab = line.find('\t');
      if (tab == std::string::npos) continue;
      const std::string name = line.substr(0, tab);
      const std::string path = line.substr(tab + 1);
      static const std::map<std::string, TLayer> layers = {{"contract", TLayer::Contract},
                                                           {"logic", TLayer::Logic},
                                                           {"windows", TLayer::Windows},
                                                           {"program", TLayer::Program},
                                                           {"plugin", TLayer::Plugin}};
      const TLayer layer = layers.at(name);
      Layer[path] = layer;
      ByName[fs::path(path).filename().string()] = layer;
    }
    // Every Qt module keeps its headers in a folder of its own under one root.
    for (const fs::directory_entry &module : fs::directory_iterator(ROVANTA_QT_INCLUDE_ROOT)) {
      const std::string moduleName = module.path().filename().string();
      if (!module.is_directory() || moduleName.rfind("Qt", 0) != 0) continue;
      for (const fs::directory_entry &header : fs::directory_iterator(module.path())) {
        if (!header.is_regular_file()) continue;
        auto [it, added] = QtHeader.emplace(header.path().filename().string(), moduleName);
        if (!added && moduleName == "QtCore") it->second = moduleName;  // a Qt Core header stays one
      }
    }
  }

  // The module of an angle-bracket include, or empty when it is none of Qt's.
  std::string QtModuleOf(const std::string &Name) const {
    if (Name == "qcustomplot.h") return "QCustomPlot";
    const size_t slash = Name.find('/');
    if (slash != std::string::npos) {
      const std::string first = Name.substr(0, slash);
      return first.rfind("Qt", 0) == 0 ? first : std::string();
    }
    const auto it = QtHeader.find(Name);
    return it == QtHeader.end() ? std::string() : it->second;
  }

  // The layer of the project header that a quoted include names, if it is one.
  bool LayerOfInclude(const std::string &File, const std::string &Name, TLayer &Out) const {
    const std::string beside = (fs::path(File).parent_path() / Name).lexically_normal().string();
    if (const auto it = Layer.find(beside); it != Layer.end()) {
      Out = it->second;
      return true;
    }
    if (const auto it = ByName.find(fs::path(Name).filename().string()); it != ByName.end()) {
      Out = it->second;
      return true;
    }
    return false;
  }
};

const TSources &Sources() {
  static const TSources sources;
  return sources;
}

// The #include lines of a file. Read by hand: GCC's std::regex does not build
// warning-free under the sanitizers.
std::vector<TInclude> IncludesOf(const std::string &File) {
  std::vector<TInclude> found;
  std::ifstream in(File);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') continue;
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) continue;
    at = line.find_first_not_of(" \t", at + 7);
    if (at == std::string::npos || (line[at] != '<' && line[at] != '"')) continue;
    const bool angle = line[at] == '<';
    const size_t end = line.find(angle ? '>' : '"', at + 1);
    if (end == std::string::npos) continue;
    found.push_back({n, line, line.substr(at + 1, end - at - 1), angle});
  }
  return found;
}

std::string Relative(const std::string &File) {
  return fs::path(File).lexically_relative(ROVANTA_SOURCE_DIR).string();
}

// Reports every finding, one line each, and fails when there is any.
void Report(const std::vector<std::string> &Findings, const char *Rule) {
  if (Findings.empty()) return;
  std::ostringstream all;
  for (const std::string &f : Findings) all << f << "\n";
  ADD_FAILURE() << Rule << ":\n" << all.str();
}

}  // namespace

// The check sees every file of the layered folders: a file that no target builds
// would be in no layer and slip through.
TEST(Layers, EverySourceFileIsBuiltByALayersTarget) {
  ASSERT_FALSE(Sources().Layer.empty()) << "no layer list at " << ROVANTA_LAYERS;
  std::vector<std::string> findings;
  for (const char *folder : {"contract", "app", "plugins"}) {
    for (const fs::directory_entry &e :
         fs::recursive_directory_iterator(fs::path(ROVANTA_SOURCE_DIR) / folder)) {
      const std::string ext = e.path().extension().string();
      if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      const std::string path = e.path().lexically_normal().string();
      if (!Sources().Layer.count(path))
        findings.push_back(Relative(path) + ": built by no target of a layer");
    }
  }
  Report(findings, "Files in no layer (list them in their folder's CMakeLists.txt)");
}

// The contract and the logic libraries link Qt Core only: no header of Qt Gui,
// Qt Widgets or any other module, and no chart.
TEST(Layers, ContractAndLogicIncludeOnlyQtCore) {
  ASSERT_FALSE(Sources().QtHeader.empty()) << "no Qt headers under " << ROVANTA_QT_INCLUDE_ROOT;
  ASSERT_EQ(Sources().QtModuleOf("QWidget"), "QtWidgets");
  ASSERT_EQ(Sources().QtModuleOf("QString"), "QtCore");
  std::vector<std::string> findings;
  for (const auto &[file, layer] : Sources().Layer) {
    if (layer != TLayer::Contract && layer != TLayer::Logic) continue;
    for (const TInclude &inc : IncludesOf(file)) {
      if (!inc.Angle) continue;
      const std::string module = Sources().QtModuleOf(inc.Name);
      if (module.empty() || module == "QtCore") continue;
      findings.push_back(Relative(file) + ":" + std::to_string(inc.Line) + ": " + inc.Text + "  (" + module +
                         ", in a " + LayerName(layer) + " file)");
    }
  }
  Report(findings, "Includes beyond Qt Core in the contract or the logic libraries");
}

// A file includes headers of its own layer or of a lower one; the plug-in only its
// own and the contract's, and nothing but the plug-in includes a plug-in header.
TEST(Layers, IncludesGoOnlyDownTheLayers) {
  std::vector<std::string> findings;
  for (const auto &[file, layer] : Sources().Layer) {
    for (const TInclude &inc : IncludesOf(file)) {
      TLayer target;
      if (inc.Angle || !Sources().LayerOfInclude(file, inc.Name, target)) continue;
      if (MayInclude(layer, target)) continue;
      findings.push_back(Relative(file) + ":" + std::to_string(inc.Line) + ": " + inc.Text + "  (a " +
                         LayerName(layer) + " file includes a " + LayerName(target) + " header)");
    }
  }
  Report(findings, "Includes against the layers");
}
