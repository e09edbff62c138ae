// A stand-in for the translation service: its two list requests, answered from a small term file
// so the client's download of newer texts can be tried against a real server.
//
// The term file (JSON, read anew for every request, so a test changes a stamp by rewriting it):
//   {"project_id": "7", "api_token": "any text",
//    "languages": [{"code": "en", "name": "English", "updated": "2027-01-02 10:00:00"}, ...],
//    "terms": {"en": {"term": "text", ...}, "es": {...}}}
// A language listed without a "terms" entry answers its term list with 404, so a failed download
// can be seen too.
#include <set>

#include "tools/backend/backend.h"

namespace backend {
namespace {

constexpr const char* kPrefix = "/translations/v2/";

json Status(const std::string& status, int code, const std::string& message) {
  return {{"status", status}, {"code", std::to_string(code)}, {"message", message}};
}

void Answer(httplib::Response& res, int code, const std::string& message, json result = nullptr) {
  json body = {{"response", Status(code == 200 ? "success" : "fail", code, message)}};
  if (!result.is_null()) body["result"] = std::move(result);
  res.status = code;
  res.set_content(body.dump(), "application/json");
}

struct TermFile {
  json root;
  std::string error;
};

TermFile ReadTermFile(const std::string& path) {
  if (path.empty()) return {json(), "no term file was given (--terms)"};
  std::ifstream in(path);
  if (!in) return {json(), "cannot open the term file"};
  json root = json::parse(in, nullptr, false);
  if (!root.is_object()) return {json(), "the term file is not a JSON object"};
  if (!root.contains("languages") || !root.at("languages").is_array()) return {json(), "no \"languages\" list"};
  if (root.contains("terms") && !root.at("terms").is_object()) return {json(), "\"terms\" is not an object"};
  return {std::move(root), ""};
}

// The form's token and project id against the file's; an error message, or "" when they match.
std::string CheckAccess(const json& root, const httplib::Params& form, int* code) {
  auto field = [&form](const char* name) {
    auto it = form.find(name);
    return it == form.end() ? std::string() : it->second;
  };
  const std::string token = field("api_token");
  if (token.empty() || token != AsString(root, "api_token")) {
    *code = 401;
    return "Invalid API Token";
  }
  if (field("id") != AsString(root, "project_id")) {
    *code = 404;
    return "Invalid project";
  }
  return "";
}

// Every term of the project: those of every language in the file.
std::set<std::string> AllTerms(const json& root) {
  std::set<std::string> all;
  if (!root.contains("terms")) return all;
  for (auto it = root.at("terms").begin(); it != root.at("terms").end(); ++it) {
    if (!it->is_object()) continue;
    for (auto term = it->begin(); term != it->end(); ++term) all.insert(term.key());
  }
  return all;
}

const json* TermsOf(const json& root, const std::string& code) {
  if (!root.contains("terms")) return nullptr;
  const json& terms = root.at("terms");
  if (!terms.contains(code) || !terms.at(code).is_object()) return nullptr;
  return &terms.at(code);
}

void ListLanguages(Backend& b, const std::string& terms_path, const httplib::Request& req,
                   httplib::Response& res) {
  const TermFile file = ReadTermFile(terms_path);
  if (!file.error.empty()) {
    b.Log("[Translations] languages/list: " + file.error);
    return Answer(res, 500, file.error);
  }
  const httplib::Params form = ReadForm(req);
  int code = 0;
  if (std::string why = CheckAccess(file.root, form, &code); !why.empty()) {
    b.Log("[Translations] languages/list refused: " + why);
    return Answer(res, code, why);
  }
  const std::set<std::string> all_terms = AllTerms(file.root);
  json languages = json::array();
  for (const json& entry : file.root.at("languages")) {
    const std::string language = AsString(entry, "code");
    const json* terms = TermsOf(file.root, language);
    const int translated = terms ? static_cast<int>(terms->size()) : 0;
    const double percentage = all_terms.empty() ? 0.0 : 100.0 * translated / static_cast<double>(all_terms.size());
    languages.push_back({{"name", AsString(entry, "name")},
                         {"code", language},
                         {"translations", translated},
                         {"percentage", percentage},
                         {"updated", AsString(entry, "updated")}});
  }
  b.Log("[Translations] languages/list: " + std::to_string(languages.size()) + " languages");
  Answer(res, 200, "OK", {{"languages", languages}});
}

void ListTerms(Backend& b, const std::string& terms_path, const httplib::Request& req, httplib::Response& res) {
  const TermFile file = ReadTermFile(terms_path);
  if (!file.error.empty()) {
    b.Log("[Translations] terms/list: " + file.error);
    return Answer(res, 500, file.error);
  }
  const httplib::Params form = ReadForm(req);
  int code = 0;
  if (std::string why = CheckAccess(file.root, form, &code); !why.empty()) {
    b.Log("[Translations] terms/list refused: " + why);
    return Answer(res, code, why);
  }
  const auto language_field = form.find("language");
  const std::string language = language_field == form.end() ? std::string() : language_field->second;
  bool listed = false;
  for (const json& entry : file.root.at("languages")) listed = listed || AsString(entry, "code") == language;
  const json* own = TermsOf(file.root, language);
  if (!listed || own == nullptr) {
    b.Log("[Translations] terms/list: no terms for language \"" + language + "\"");
    return Answer(res, 404, "Language is not in project");
  }
  // Every term of the project, with this language's text or an empty one, as the service lists them.
  const std::set<std::string> all_terms = AllTerms(file.root);
  json terms = json::array();
  for (const std::string& term : all_terms) {
    const std::string content = own->contains(term) ? AsString(*own, term.c_str()) : std::string();
    terms.push_back({{"term", term},
                     {"context", ""},
                     {"plural", ""},
                     {"created", ""},
                     {"updated", ""},
                     {"translation", {{"content", content}, {"fuzzy", 0}, {"updated", ""}}},
                     {"reference", ""},
                     {"tags", json::array()},
                     {"comment", ""}});
  }
  b.Log("[Translations] terms/list " + language + ": " + std::to_string(terms.size()) + " terms");
  Answer(res, 200, "OK", {{"terms", terms}});
}

}  // namespace

void RegisterTranslationRoutes(httplib::Server& server, Backend& backend, const std::string& terms_path) {
  server.Post(std::string(kPrefix) + "languages/list",
              [&backend, terms_path](const httplib::Request& req, httplib::Response& res) {
                ListLanguages(backend, terms_path, req, res);
              });
  server.Post(std::string(kPrefix) + "terms/list",
              [&backend, terms_path](const httplib::Request& req, httplib::Response& res) {
                ListTerms(backend, terms_path, req, res);
              });
}

}  // namespace backend
