// The redaction helper: whatever surrounds it, a value after a credential
// key in any supported form, or a saved credential value, never comes out.
#include <array>

#include "core/data/pref_keys.h"
#include "core/net/credential_redaction.h"
#include "fuzz_support.h"

namespace {

// A value made of letters the input cannot hold (they are folded away below).
constexpr std::string_view kSecret = "QZXQJVQK";
constexpr std::string_view kSaved = "QJQVXZQ";

constexpr std::array<std::string_view, 4> kKeys = {"token", "auth_token", "verification_code", "Authorization"};

std::string Pair(uint8_t form, std::string_view key) {
  const std::string k(key);
  const std::string v(kSecret);
  switch (form % 7) {
    case 0: return "\"" + k + "\": \"" + v + "\"";
    case 1: return "\\\"" + k + "\\\":\\\"" + v + "\\\"";
    case 2: return k + "=" + v + " ";
    case 3: return k + ": " + v + ",";
    case 4: return "\"" + k + "\":" + v + "}";
    case 5: return "\"" + k + "\" = \"" + v + "\n";  // never closed on its line
    default: return "\\\\\\\"" + k + "\\\\\\\":\\\\\\\"" + v + "\\\\\\\"";
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  fuzz::UseOwnDataFolder();
  static const bool saved = eng::SavedSettings::SetString(PrefKeys::AuthToken, kSaved);
  (void)saved;
  if (size < 2) return 0;
  const uint8_t form = data[0];
  const uint8_t where = data[1];
  std::string text(fuzz::AsText(data + 2, size - 2));
  // Neither the input nor a JSON escape in it ("\u0051") may spell the
  // values, or they could come out without ever standing after a key.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == 'Q') text[i] = 'q';
    if (text[i] == 'u' && i > 0 && text[i - 1] == '\\') text[i] = 'U';
  }
  // Whatever the helper makes of a text, it must not fail on it.
  (void)RedactCredentials(text);

  const size_t at = text.empty() ? 0 : where * text.size() / 255;
  // A pair stands apart from what is around it: a key glued to a word
  // before it is another word.
  const std::string withPair =
      text.substr(0, at) + " " + Pair(form, kKeys[(form / 7) % kKeys.size()]) + "\n" + text.substr(at);
  const std::string out = RedactCredentials(withPair);
  if (out.find(kSecret) != std::string::npos) fuzz::Broken("a credential value after its key came out", withPair);

  const std::string withSaved = text.substr(0, at) + std::string(kSaved) + text.substr(at);
  if (RedactCredentials(withSaved).find(kSaved) != std::string::npos) {
    fuzz::Broken("a saved credential came out", withSaved);
  }
  return 0;
}
