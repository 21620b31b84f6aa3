// svgvariants: makes picture variants (flavour by colour, shape by outline,
// animation frames) from one template SVG, as a recipe file says.
//
//   svgvariants --art <assets/art> --out <generated root> [--stamp FILE] [--depfile FILE] RECIPE...
//   svgvariants --art <assets/art> --list RECIPE...      prints the resource paths
//
// Outputs land at <out>/<resource>.svg; a file is only rewritten when its
// content changes. --stamp writes the list of outputs (touched on every run),
// --depfile a make-style dependency file naming every input read.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "recipe.hpp"

namespace fs = std::filesystem;

namespace {

std::string depEscape(const std::string& p) {
  std::string o;
  for (char c : p) {
    if (c == ' ' || c == '#') o += '\\';
    if (c == '$') o += '$';
    o += c;
  }
  return o;
}

bool writeIfChanged(const fs::path& p, const std::string& text) {
  std::error_code ec;
  if (fs::exists(p, ec)) {
    std::ifstream in(p, std::ios::binary);
    std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (old == text) return false;
  }
  fs::create_directories(p.parent_path());
  fs::path tmp = p;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) throw svgv::RecipeError("cannot write " + tmp.string());
    out << text;
    if (!out) throw svgv::RecipeError("cannot write " + tmp.string());
  }
  fs::rename(tmp, p);
  return true;
}

int usage() {
  std::cerr << "usage: svgvariants --art DIR (--out DIR [--stamp FILE] [--depfile FILE] | --list) RECIPE...\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path art, out, stamp, depfile;
  bool list = false;
  std::vector<fs::path> recipes;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) throw std::runtime_error(a + " needs a value");
      return argv[++i];
    };
    try {
      if (a == "--art") art = next();
      else if (a == "--out") out = next();
      else if (a == "--stamp") stamp = next();
      else if (a == "--depfile") depfile = next();
      else if (a == "--list") list = true;
      else if (a.rfind("--", 0) == 0) return usage();
      else recipes.emplace_back(a);
    } catch (const std::exception& e) {
      std::cerr << "svgvariants: " << e.what() << "\n";
      return usage();
    }
  }
  if (art.empty() || recipes.empty() || (!list && out.empty())) return usage();

  try {
    std::set<fs::path> inputs;
    std::vector<std::string> made;
    int written = 0;
    for (const fs::path& r : recipes) {
      std::vector<svgv::Variant> vs = svgv::expand(art, r, &inputs);
      for (const svgv::Variant& v : vs) {
        made.push_back(v.resource);
        if (list) {
          std::cout << v.resource << "\n";
          continue;
        }
        std::string text = svgv::instantiate(svgv::detail::readFile(v.templ), v.bind,
                                             r.filename().string() + " -> " + v.resource);
        if (writeIfChanged(out / (v.resource + ".svg"), text)) ++written;
      }
    }
    if (list) return 0;
    if (!depfile.empty()) {
      fs::create_directories(fs::absolute(depfile).parent_path());
      std::ofstream d(depfile, std::ios::trunc);
      d << depEscape(fs::absolute(stamp.empty() ? depfile : stamp).string()) << ":";
      for (const fs::path& p : inputs) d << " \\\n  " << depEscape(p.string());
      d << "\n";
    }
    if (!stamp.empty()) {
      // Pictures the last run of these recipes made and this one no longer
      // makes (a renamed axis value, a removed job) are removed.
      if (std::ifstream old(stamp); old) {
        std::set<std::string> now(made.begin(), made.end());
        for (std::string line; std::getline(old, line);)
          if (!line.empty() && !now.count(line)) fs::remove(out / (line + ".svg"));
      }
      fs::create_directories(fs::absolute(stamp).parent_path());
      std::ofstream s(stamp, std::ios::trunc);
      for (const std::string& m : made) s << m << "\n";
    }
    std::cout << "svgvariants: " << made.size() << " pictures (" << written << " changed)\n";
  } catch (const std::exception& e) {
    std::cerr << "svgvariants: error: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
