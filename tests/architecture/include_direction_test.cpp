// The layers point one way: every `#include "folder/name"` under src/, and every
// `#include <folder/name>` that names a header of src/, names its own folder or a layer its folder
// has an arrow to. The arrows are the build's own (layers.txt, written by the top-level
// CMakeLists.txt next to the libraries it links and the include directories it gives them), so
// the test and the build can never disagree.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vocabrix {
namespace {

namespace fs = std::filesystem;

// Each layer in build order with the layers it may include.
struct Layer {
  std::string name;
  std::set<std::string> arrows;
};

std::vector<Layer> readLayers(const fs::path& file) {
  std::ifstream in(file);
  std::vector<Layer> layers;
  for (std::string line; std::getline(in, line);) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) {
      continue;
    }
    Layer layer{line.substr(0, colon), {}};
    std::istringstream arrows(line.substr(colon + 1));
    for (std::string below; arrows >> below;) {
      layer.arrows.insert(below);
    }
    layers.push_back(std::move(layer));
  }
  return layers;
}

struct Include {
  fs::path file;
  int line;
  std::string header;
  bool angled = false;  // <folder/name>, not "folder/name"
};

// The project's includes of every source and header below the tree, in a fixed order: every
// quoted one, and the angled ones that name a header of the tree (<editor/page.hpp>, not
// <string>).
std::vector<Include> projectIncludes(const fs::path& tree) {
  static const std::regex includeLine(R"re(^\s*#\s*include\s*(["<])([^">]+)[">])re");
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(tree)) {
    const std::string extension = entry.path().extension().string();
    if (entry.is_regular_file() && (extension == ".cpp" || extension == ".hpp")) {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  std::vector<Include> includes;
  for (const fs::path& file : files) {
    std::ifstream in(file);
    int number = 0;
    for (std::string text; std::getline(in, text);) {
      ++number;
      std::smatch match;
      if (!std::regex_search(text, match, includeLine)) {
        continue;
      }
      const bool angled = match[1] == "<";
      if (!angled || fs::exists(tree / match[2].str())) {
        includes.push_back(Include{file, number, match[2], angled});
      }
    }
  }
  return includes;
}

// What is wrong with one include, or an empty text when it points the right way.
std::string misdirection(const Include& include, const std::string& folder,
                         const std::map<std::string, const Layer*>& layers) {
  const auto slash = include.header.find('/');
  const std::string target = slash == std::string::npos ? "" : include.header.substr(0, slash);
  const auto own = layers.find(folder);
  if (own == layers.end()) {
    return "its folder " + folder + " is no layer of the build";
  }
  if (target == folder) {
    return {};
  }
  if (layers.find(target) == layers.end()) {
    return "\"" + include.header + "\" is in no layer";
  }
  if (own->second->arrows.count(target) == 0) {
    return folder + " has no arrow to " + target;
  }
  return {};
}

const fs::path sourceTree = VOCABRIX_SOURCE_TREE;

TEST(Layers, ArrowsPointOnlyToLayersDeclaredBefore) {
  const std::vector<Layer> layers = readLayers(VOCABRIX_LAYERS_FILE);
  ASSERT_FALSE(layers.empty()) << "no layers in " << VOCABRIX_LAYERS_FILE;
  std::set<std::string> below;
  for (const Layer& layer : layers) {
    for (const std::string& arrow : layer.arrows) {
      EXPECT_TRUE(below.count(arrow) == 1) << layer.name << " -> " << arrow;
    }
    below.insert(layer.name);
  }
}

TEST(Layers, EveryFolderOfTheSourcesIsALayer) {
  std::set<std::string> names;
  for (const Layer& layer : readLayers(VOCABRIX_LAYERS_FILE)) {
    names.insert(layer.name);
  }
  for (const auto& entry : fs::directory_iterator(sourceTree)) {
    if (entry.is_directory()) {
      EXPECT_EQ(names.count(entry.path().filename().string()), 1u)
          << entry.path() << " is not declared as a layer in CMakeLists.txt";
    }
  }
}

// The separations the design rests on: the editor answers whether a line was committed and the
// driver saves; the programs beside each other share only the layers below them, so
// vocabrix-convert takes the diagnostics from langfile, not from the batch compiler.
TEST(Layers, TheToolsStayApart) {
  const std::pair<const char*, const char*> apart[] = {
      {"editor", "output"}, {"editor", "batch"},  {"batch", "editor"},
      {"convert", "batch"}, {"convert", "editor"}, {"convert", "driver"},
  };
  std::map<std::string, std::set<std::string>> arrows;
  for (const Layer& layer : readLayers(VOCABRIX_LAYERS_FILE)) {
    arrows[layer.name] = layer.arrows;
  }
  for (const auto& [from, to] : apart) {
    ASSERT_EQ(arrows.count(from), 1u) << from;
    EXPECT_EQ(arrows[from].count(to), 0u) << from << " has an arrow to " << to;
  }
}

TEST(Layers, EveryIncludePointsDown) {
  const std::vector<Layer> layers = readLayers(VOCABRIX_LAYERS_FILE);
  std::map<std::string, const Layer*> byName;
  for (const Layer& layer : layers) {
    byName[layer.name] = &layer;
  }
  const std::vector<Include> includes = projectIncludes(sourceTree);
  ASSERT_FALSE(includes.empty());
  for (const Include& include : includes) {
    const fs::path relative = fs::relative(include.file, sourceTree);
    const std::string folder = relative.begin()->string();
    const std::string wrong = misdirection(include, folder, byName);
    const std::string written =
        include.angled ? "<" + include.header + ">" : "\"" + include.header + "\"";
    EXPECT_TRUE(wrong.empty()) << "src/" << relative.string() << ":" << include.line
                               << ": #include " << written << ": " << wrong;
  }
}

}  // namespace
}  // namespace vocabrix
