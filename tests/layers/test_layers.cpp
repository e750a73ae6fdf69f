// The layers that keep the logic testable without windows, checked on the sources:
// contract (Rovcore) <- logic libraries (Qt Core only) <- window library <- program,
// and the plug-in on the contract alone. Includes go only that way, and among the
// logic libraries only down their order (tests/layers/CMakeLists.txt). Each finding
// names the file, the line and the include.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

enum class TLayer { Contract, Logic, Windows, Program, Plugin };

const char *LayerName(TLayer L) {
  static const char *const names[] = {"contract", "logic", "windows", "program", "plugin"};
  return names[int(L)];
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
  std::map<std::string, TLayer> Layer;                  // absolute path -> layer
  std::map<std::string, std::string> Target;            // absolute path -> the target that builds it
  std::map<std::string, std::string> ByName;            // file name -> its absolute path
  std::map<std::string, std::string> QtHeader;          // Qt header name -> its module
  std::map<std::string, int> Rank;                      // logic library -> its row, 0 at the bottom
  std::set<std::pair<std::string, std::string>> Links;  // logic library -> a logic library it links

  TSources() {
    std::ifstream list(ROVANTA_LAYERS);
    std::string line;
    while (std::getline(list, line)) {
      const size_t tab = line.find('\t'), tab2 = line.find('\t', tab + 1);
      if (tab2 == std::string::npos) continue;
      const std::string kind = line.substr(0, tab);
      const std::string target = line.substr(tab + 1, tab2 - tab - 1);
      const std::string value = line.substr(tab2 + 1);
      if (kind == "rank") {
        Rank[target] = std::stoi(value);
        continue;
      }
      if (kind == "link") {
        Links.emplace(target, value);
        continue;
      }
      static const std::map<std::string, TLayer> layers = {{"contract", TLayer::Contract},
                                                           {"logic", TLayer::Logic},
                                                           {"windows", TLayer::Windows},
                                                           {"program", TLayer::Program},
                                                           {"plugin", TLayer::Plugin}};
      Layer[value] = layers.at(kind);
      Target[value] = target;
      ByName[fs::path(value).filename().string()] = value;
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

  // The project header that a quoted include of File names, or empty when it is none.
  std::string HeaderOf(const std::string &File, const std::string &Name) const {
    std::string beside = (fs::path(File).parent_path() / Name).lexically_normal().string();
    if (Layer.count(beside)) return beside;
    const auto it = ByName.find(fs::path(Name).filename().string());
    return it == ByName.end() ? std::string() : it->second;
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

// The parts one after the other.
std::string Cat(std::initializer_list<std::string_view> Parts) {
  std::string out;
  for (const std::string_view part : Parts) out += part;
  return out;
}

// One finding: the file, the line and the include as written, and why.
std::string Finding(const std::string &File, const TInclude &Inc, std::string_view Why) {
  return Cat({Relative(File), ":", std::to_string(Inc.Line), ": ", Inc.Text, "  (", Why, ")"});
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
      findings.push_back(Finding(file, inc, Cat({module, ", in a ", LayerName(layer), " file"})));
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
      const std::string header = inc.Angle ? std::string() : Sources().HeaderOf(file, inc.Name);
      if (header.empty()) continue;
      const TLayer target = Sources().Layer.at(header);
      if (MayInclude(layer, target)) continue;
      findings.push_back(Finding(
          file, inc, Cat({"a ", LayerName(layer), " file includes a ", LayerName(target), " header"})));
    }
  }
  Report(findings, "Includes against the layers");
}

// Among the logic libraries a file includes only headers of its own library or of
// one in a lower row of the order, and its library links each library it includes
// from; so there is no cycle among them and no include that only links by chance.
TEST(Layers, LogicLibrariesIncludeOnlyThoseBelowThem) {
  const auto rank = [](const std::string &Library) {
    const auto it = Sources().Rank.find(Library);
    return it == Sources().Rank.end() ? -1 : it->second;
  };
  std::vector<std::string> findings;
  for (const auto &[file, layer] : Sources().Layer) {
    if (layer != TLayer::Logic) continue;
    const std::string &from = Sources().Target.at(file);
    for (const TInclude &inc : IncludesOf(file)) {
      const std::string header = inc.Angle ? std::string() : Sources().HeaderOf(file, inc.Name);
      if (header.empty() || Sources().Layer.at(header) != TLayer::Logic) continue;
      const std::string &to = Sources().Target.at(header);
      if (to == from) continue;
      std::string why;
      if (rank(to) > rank(from))
        why = Cat({to, " stands above ", from});
      else if (rank(to) == rank(from))
        why = Cat({to, " stands beside ", from});
      else if (!Sources().Links.count({from, to}))
        why = Cat({from, " does not link ", to});
      else
        continue;
      findings.push_back(Finding(file, inc, Cat({"a ", from, " file includes a ", to, " header; ", why})));
    }
  }
  Report(findings, "Includes against the order of the logic libraries");
}

// The link lines follow the same order.
TEST(Layers, LogicLibrariesLinkOnlyThoseBelowThem) {
  std::vector<std::string> findings;
  for (const auto &[from, to] : Sources().Links)
    if (Sources().Rank.at(to) >= Sources().Rank.at(from))
      findings.push_back(Cat({from, " links ", to, ", which does not stand below it"}));
  Report(findings, "Links against the order of the logic libraries");
}
