// The line and token readers of the sound table's text form.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

// One line of the stream: the characters up to a line feed or the end of the stream, the
// line feed consumed but not kept. Carriage returns and line feeds at the end are removed,
// but never the first character, so a line of a lone carriage return keeps it. At most
// maxLength characters are kept; the rest of a longer line is read and dropped.
std::string ReadTextLine(std::FILE* stream, std::size_t maxLength);

// The characters of the input up to its first blank (or its end) become the word; the
// blanks after it are skipped. Returns the characters consumed, word and blanks.
std::size_t ReadWord(std::string& word, std::string_view input);

// For an input starting with a double quote: the characters after it up to the closing
// quote (or the end) become the token, and the blanks after the closing quote are skipped;
// returns the characters consumed, quotes and blanks included. An empty input returns 0,
// one without a leading quote 1; both leave the token as it was.
std::size_t ReadQuotedToken(std::string& token, std::string_view input);
