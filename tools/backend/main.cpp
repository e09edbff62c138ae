// tovalin-backend: the stand-in game backend that the client tests and the demo run talk to on loopback.
//
// Usage: tovalin-backend [--port N] [--state FILE] [--show-in SECONDS] [--phase pregame|lobby|live|gameover]
//                        [--log FILE] [--terms FILE]
//   --port 0 (the default) takes a free port. The first line on stdout is exactly
//   "listening on 127.0.0.1:PORT". Only 127.0.0.1 is ever bound.
//   --state FILE keeps the state as JSON (created when missing, rewritten atomically after each change);
//   without it the state lives in "tovalin-backend-state.json" in the working folder.
//   --show-in S puts the show's start S seconds ahead (new show, battles on). The schedule: pregame until 120 s
//   before the start, lobby for those 120 s, live for 600 s from the start, gameover afterwards.
//   --phase pins the phase instead of the schedule (the start time still drives the game clock).
//   --log FILE writes the request log there instead of stderr. Credentials ("token", "auth_token",
//   "verification_code", "Authorization") are masked; the one line that shows a code is
//   "verification code for <user>: <code>", so a demo can sign in.
//   --terms FILE answers the translation service's two list requests from that term file (see
//   routes_translations.cpp); without it they fail.
//   The server stops on SIGTERM or SIGINT, and by itself when its parent process ends.
//
// Every form POST answers {"error": "", "result": "<JSON text>"}; on failure "error" holds the reason
// and "result" is "". Every route that names a "token" answers "Unknown player token" for an unknown
// one; with an "Authorization" header (outside "player/...") it must be the account's auth token.
//
// | Path              | Payload keys read                          | Reply keys                                   | Rules |
// |-------------------|--------------------------------------------|----------------------------------------------|-------|
// | GET status-v3     | -                                          | every player-data key: state, prize, times,  | Phase from the schedule or the pin; game time counts from the start, |
// |                   |                                            | counts, social, item_list, rotating_message, | locked outside the live phase. Players counted are those in the |
// |                   |                                            | spawn times, cookie amounts, settings; with  | current show. settings: auth {sms, google, apple (the show's |
// |                   |                                            |                                              | sms_sign_in, google_sign_in, apple_sign_in), v when instant_verify}, |
// |                   |                                            | a known Authorization also the player's own  | battlemode/storemode {enabled, sub_text, greyed_out}, event |
// |                   |                                            | values                                       | {init_delay}, adconfig {AdsEnabled, BannerContent, AdLinkUrl, |
// |                   |                                            |                                              | AdItemImageUrl, GameOverVideo, PreGameVideo}. |
// | player/create     | username, phone_number, email              | username, token                              | All three required (e-mail with "@"). A known name with the same |
// |                   |                                            |                                              | phone and e-mail is the same account (new device); else "taken". |
// |                   |                                            |                                              | New accounts: 3 lives, 0 cookies, own promo code. With instant |
// |                   |                                            |                                              | verify the reply is the verify reply. |
// | player/code       | token, username                            | result                                       | New 6-digit code, valid 600 s, written to the log. |
// | player/verify     | token, verification_code                   | token, auth_token, show_rules + player data  | Code must match the last one issued and be fresh; issues the auth |
// |                   |                                            |                                              | token once; show_rules true only on the first verification. |
// | player            | token                                      | every player-data key as for status-v3,      | auth_token "" for an account never verified (signs the client out). |
// |                   |                                            | token, auth_token, username, battle_count,   | A pending flush goes out once under flush_data, with the phase |
// |                   |                                            |                                              | under "state" unless the flush names one. |
// |                   |                                            | total_play_count, flush_data when pending    | |
// | player/promo      | token, promo_code                          | lives, cookies                               | Codes from the state's promo table grant their cookies/lives; another |
// |                   |                                            |                                              | player's own code grants 100 cookies to both; each code once per |
// |                   |                                            |                                              | player; unknown: "Invalid Promo Code". |
// | player/delete     | token                                      | auth_token ""                                | Removes the account and its battles. |
// | event/ping        | event_sessionId, token                     | ping_rate, is_winner, is_elimiated + player  | Live (or gameover for a player who took part) only. The first event |
// |                   |                                            | data (with game_time_elapsed and             | request of a live show enters the player. Winner: still in when the |
// |                   |                                            | lock_game_time_elapsed)                      | show reaches gameover, or the last one in among two or more. |
// | event/died        | event_sessionId, token                     | lives                                        | Live only; lives - 1, never below -1; refused once eliminated. |
// | event/results     | event_sessionId, token, time               | is_winner, buyin_active, lives, time,        | Winner as for the ping; otherwise buy-in offered when out of lives |
// |                   |                                            | game_time_elapsed                            | (-1) in a live show and no revive bought yet this show. |
// | event/eliminated  | event_sessionId, token, time               | player data                                  | Marks the player out (not a winner); rank = players still in. |
// | event/sync        | token, offset, serverTime, time            | player data                                  | offset a number, the times texts. Counts the sync and keeps all three; |
// |                   |                                            |                                              | an empty token (not signed in) is accepted with an empty result. |
// | battle/join       | token, username, cookies                   | battle_sessionId, oppenent_username,         | Battle mode on and pregame only. A simulated opponent that lifts its |
// |                   |                                            | oppenent_cookies                             | finger 40..400 s after the join. |
// | battle/ping       | battle_sessionId, token, position          | position (JSON text of s,t,x,y samples),     | Four samples per 1 s ping, 0.25 s apart, gliding between spots; |
// |                   |                                            | ping_rate, gameover                          | opponent lifted, the player was out or the result is decided. |
// | battle/eliminate  | battle_sessionId, token                    | gameover                                     | Marks the player out of the battle. |
// | battle/cookie     | battle_sessionId, token                    | bonus_cookies, cookies                       | One pick-up, its BonusCookieAmount credited at once; at most 20 |
// |                   |                                            |                                              | per battle, none once the result is decided. |
// | battle/result     | battle_sessionId, token, tied              | battle_result, cookies_value, bonus_cookies, | Win (2) when the opponent lifted first; Tie (1) when "tied" and 300 s |
// |                   |                                            | cookies                                      | passed; else Lose (0). Pays once; a retry repeats the same answer. |
// | purchase/item     | token, sku, receipt {transactionID,        | lives, cookies                               | Known sku, receipt with transaction id, hasReceipt and the store's |
// |                   | hasReceipt, receipt, definition.id}        |                                              | receipt text: JSON with Store, TransactionID and ProductID matching |
// |                   |                                            |                                              | the record's transaction and the sku. |
// |                   |                                            |                                              | kesk2_live_N: +N lives; kesk2_revive_1: back to 0 from -1 (else +1). |
// |                   |                                            |                                              | A known transaction id: no grant, success. |
// | purchase/cookie   | token                                      | lives, cookies                               | PointsForLife cookies for one life; "Not enough cookies" otherwise. |
//
// Translation service (multipart or urlencoded form POSTs, fields "api_token", "id", "language"):
// | POST /translations/v2/languages/list | api_token, id           | response {status, code, message}, result {languages: [{name, code, translations, percentage, updated}]} |
// | POST /translations/v2/terms/list     | api_token, id, language | response, result {terms: [{term, context, plural, created, updated, translation {content, fuzzy, updated}, reference, tags, comment}]} |
// A wrong token answers 401, another project 404, a language without terms in the file 404, no or a bad term
// file 500; the token is never logged.
//
// Admin (127.0.0.1 only): GET /admin/state (whole state plus "phase"); POST /admin/state with a JSON
// object of any of "phase" ("schedule" unpins), "show_in", "start_time", "new_show", "show" {fields},
// "players" {username: {fields}}, "battles" {session id: {fields, or "seconds_in": seconds since the
// join}}, "promos" {code: {"cookies": n, "lives": n}}, "flush" {username: {flush
// object, e.g. "log_out_user": true}} (sent once with that player's next "player" reply); GET /admin/last-code?user=NAME.
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/cli_checks.h"
#include "tools/backend/backend.h"

namespace {

struct Options {
  int port = 0;
  std::string state_path = "tovalin-backend-state.json";
  std::string log_path;
  std::string terms_path;
  bool has_show_in = false;
  double show_in = 0;
  std::string phase;
};

// Reads the options; returns -1 to go on, else the exit code (0 after --help
// or --version, 2 for a bad command line).
int ParseOptions(int argc, char** argv, Options* o) {
  CLI::App app("tovalin-backend: the stand-in game backend, on 127.0.0.1 only.", "tovalin-backend");
  app.set_version_flag("--version", std::string("tovalin-backend ") + TOVALIN_VERSION, "Print the version and exit");
  app.set_help_flag("-h,--help", "Print this help and exit");
  app.get_formatter()->column_width(30);
  app.add_option("--port", o->port, "Port on 127.0.0.1; 0 (the default) takes a free one")
      ->type_name("N")
      ->check(CLI::Range(0, 65535).description(""));
  app.add_option("--state", o->state_path, "State file (default tovalin-backend-state.json)")
      ->type_name("FILE")
      ->check(eng::cli::NotAnOption());
  std::string show_in;
  app.add_option("--show-in", show_in, "Start a new show this many seconds from now")
      ->type_name("SECONDS")
      ->check(eng::cli::FiniteNumber())
      ->check(CLI::Range(-4e9, 4e9).description(""));
  app.add_option("--phase", o->phase, "Pin the phase: pregame, lobby, live or gameover")
      ->type_name("PHASE")
      ->check(CLI::IsMember({"pregame", "lobby", "live", "gameover"}).description(""));
  app.add_option("--log", o->log_path, "Request log file (default: standard error)")
      ->type_name("FILE")
      ->check(eng::cli::NotAnOption());
  app.add_option("--terms", o->terms_path, "Term file the stand-in translation service answers from")
      ->type_name("FILE")
      ->check(eng::cli::NotAnOption());
  const int code = eng::cli::Parse(app, std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
  if (code >= 0) return code;
  if (!show_in.empty()) {
    o->show_in = std::strtod(show_in.c_str(), nullptr);
    o->has_show_in = true;
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  Options opts;
  if (const int code = ParseOptions(argc, argv, &opts); code >= 0) return code;

  // Stop with the parent: the kernel signals us, and the watcher below catches a parent that was
  // already gone before this call.
  const pid_t parent = getppid();
  prctl(PR_SET_PDEATHSIG, SIGTERM);

  // Signals go to the watcher thread only, so no handler runs inside the server's threads.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  backend::Backend b(opts.state_path, opts.log_path);
  if (!b.Load()) return 1;
  {
    std::lock_guard<std::mutex> lock(b.mutex());
    auto& show = b.state().show;
    if (opts.has_show_in) {
      show.start_time = b.Now() + static_cast<int64_t>(opts.show_in);
      ++show.show_id;
      // A new demo show offers battles and the store, even when the state
      // file was written by an older backend with them off.
      show.battle_mode = true;
      show.store_mode = true;
    }
    if (!opts.phase.empty()) show.phase_pin = opts.phase;
    b.Save();
  }

  httplib::Server server;
  // A reply goes out in two writes; without this the second waits for the
  // peer's delayed ACK (about 40 ms) on every kept-alive request.
  server.set_tcp_nodelay(true);
  backend::RegisterStatusAndAdminRoutes(server, b);
  backend::RegisterPlayerRoutes(server, b);
  backend::RegisterEventRoutes(server, b);
  backend::RegisterBattleRoutes(server, b);
  backend::RegisterPurchaseRoutes(server, b);
  backend::RegisterTranslationRoutes(server, b, opts.terms_path);
  server.set_error_handler([&b](const httplib::Request& req, httplib::Response& res) {
    // Only for paths nobody serves: a route's own 404 keeps its answer.
    if (res.status == 404 && res.body.empty()) {
      b.Log("[Request] unknown path " + req.method + " " + req.path);
      res.set_content(R"({"error":"Unknown path"})", "application/json");
    }
  });

  int port = opts.port;
  if (port == 0) {
    port = server.bind_to_any_port("127.0.0.1");
    if (port < 0) {
      std::cerr << "cannot bind 127.0.0.1\n";
      return 1;
    }
  } else if (!server.bind_to_port("127.0.0.1", port)) {
    std::cerr << "cannot bind 127.0.0.1:" << port << "\n";
    return 1;
  }
  std::printf("listening on 127.0.0.1:%d\n", port);
  std::fflush(stdout);
  b.Log("[Backend] listening on 127.0.0.1:" + std::to_string(port) + ", state " + opts.state_path + ", phase " +
        (opts.phase.empty() ? std::string("by schedule") : opts.phase));

  std::thread watcher([&] {
    const timespec tick{0, 200 * 1000 * 1000};
    for (;;) {
      const int sig = sigtimedwait(&stop_signals, nullptr, &tick);
      if (sig > 0) {
        b.Log("[Backend] stopping on signal " + std::to_string(sig));
        break;
      }
      if (getppid() != parent) {
        b.Log("[Backend] parent process ended, stopping");
        break;
      }
    }
    server.stop();
  });

  server.listen_after_bind();
  b.Flush();
  // The server also ends if listening fails; wake the watcher so it can be joined.
  if (watcher.joinable()) {
    kill(getpid(), SIGTERM);
    watcher.join();
  }
  return 0;
}
