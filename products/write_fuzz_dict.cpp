// Writes the libFuzzer dictionary of quorvex-render's command line to the file named by
// its argument: every option of the slider table, the setting flags, the file outputs'
// table and the animation's options with the sliders they sweep, then the values and
// pieces of values most likely to reach the parser's edges.
// Made at build time, so a new option is in the dictionary the day it is in the program.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "products/file_outputs.h"
#include "products/pin_picture.h"
#include "render/sliders.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: quorvex_write_fuzz_dict FILE\n";
    return 2;
  }
  std::vector<std::string> words;
  for (const quorvex::Slider& s : quorvex::kSliders) words.emplace_back(s.option);
  for (const char* w : {"--no-rays", "--no-chords", "--size", "--trace", "--labels", "--theme", "--show-grid",
                        "--scale", "dark", "light", "8", "9", "2048x2048"}) {
    words.emplace_back(w);
  }
  for (const quorvex::FileOutput& o : quorvex::kFileOutputs) words.emplace_back(o.option);
  words.emplace_back(quorvex::kVoxelsOption);
  words.emplace_back(quorvex::kExplainOption);
  words.emplace_back(quorvex::kExplainSlabsOption);
  words.emplace_back(quorvex::kPinOption);
  words.emplace_back(quorvex::kStepOption);
  words.emplace_back(quorvex::kProjectionRangeOption);
  for (const char* w : {"full", "chords", "0,0", "4,4", "63,63", ","}) words.emplace_back(w);
  for (const char* w : {"--sweep", "--animation", "--fps", "--loop", ":", "100", "101"}) words.emplace_back(w);
  for (const quorvex::Slider& s : quorvex::kSliders) words.emplace_back(std::string(s.option).substr(2) + "=");
  for (const char* w : {"./", "--help", "--version", "=", "\\x00", "x", "-", "-0", "180", "-180",
                        "181", "1000", "1024", "1025", "64", "16384", "16385", "400x300", "0x0",
                        "2147483647", "2147483648", "99999999999999999999"}) {
    words.emplace_back(w);
  }
  std::ofstream out(argv[1]);
  out << "# The words of quorvex-render's command line, for the fuzzer's mutations.\n";
  for (const std::string& w : words) out << '"' << w << "\"\n";
  out.close();
  if (!out) {
    std::cerr << "quorvex_write_fuzz_dict: cannot write " << argv[1] << '\n';
    return 1;
  }
  return 0;
}
