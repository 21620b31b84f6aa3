// The command line: the input is argv (NUL separated) after the program name,
// so "--set" and "--ads" values and every other option are read as typed; the
// ad modes named are then read the way each network reads them.
#include <variant>
#include <vector>

#include "platform/ads/ad_config.hpp"
#include "platform/app/options.hpp"
#include "support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::engine();
  std::vector<std::string> words{"cookie-kitchen"};
  std::string word;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      words.push_back(word);
      word.clear();
    } else {
      word.push_back(static_cast<char>(data[i]));
    }
  }
  words.push_back(word);
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pf::Options opt;
  std::string error;
  if (!pf::parseOptions(static_cast<int>(words.size()), argv.data(), opt, &error)) return 0;
  for (auto& [k, v] : opt.settings) {
    if (const int* n = std::get_if<int>(&v))
      pf::Settings::setInt(k, *n);
    else
      pf::Settings::setString(k, std::get<std::string>(v));
  }
  pf::Settings::setDeployment(pf::ads::AdKeys::kModes, opt.ads);
  pf::ads::fillMode(pf::ads::Network::Primary);
  pf::ads::fillMode(pf::ads::Network::Secondary);
  pf::ads::videoMode();
  pf::Settings::setDeployment(pf::ads::AdKeys::kModes, std::string());
  pf::Settings::openInMemory();
  return 0;
}
