// Masking the values that follow given keys in free text: the scan behind
// the log's masking of secrets.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

// `text` with the value after each of `keys` replaced by `mask`. A key counts
// as a whole word, bare, quoted or escape-quoted (at any depth of escaping),
// followed by ":" or "=" (blanks around it allowed); its value is then either
// quoted, up to its closing quote at the same depth of escaping (or the end
// of the line when it is never closed), or bare, up to a space, ",", "}",
// "]" or a line end. A value that itself holds such a pair is masked up to
// the end of that pair too. Time linear in the text; safe from any thread.
std::string MaskKeyValues(std::string_view text, const std::vector<std::string>& keys, std::string_view mask);

}  // namespace eng
