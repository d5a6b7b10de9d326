// What the readers of the description files (levels, forms) share: the text read one item a
// line, '#' starting a comment, the numbers of its words, and failures that name the line.
#pragma once

#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ManifestWords.h"

namespace formats {

class DescriptionLines {
 protected:
  using Words = std::vector<std::string>;

  // Calls apply with the words of each line that is neither blank nor a comment.
  template <typename Apply>
  void ForEachItem(std::string_view text, Apply apply) {
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
      ++lineNumber_;
      std::istringstream words(line);
      Words item{std::istream_iterator<std::string>(words), {}};
      if (!item.empty() && item[0][0] != '#') apply(item);
    }
  }

  // What the call returns; what it throws fails naming the line.
  template <typename Call>
  auto Checked(Call call) const {
    try {
      return call();
    } catch (const std::exception& error) {
      Fail(error.what());
    }
  }

  template <typename Integer>
  Integer Number(const std::string& text) const {
    return Checked([&text] { return ParseNumber<Integer>(text); });
  }
  float Float(const std::string& text) const {
    return Checked([&text] { return ParseFloat(text); });
  }

  [[noreturn]] void Fail(const std::string& message) const {
    throw std::invalid_argument("line " + std::to_string(lineNumber_) + ": " + message);
  }

  int lineNumber_ = 0;
};

}  // namespace formats
