#include "engine/platform/native_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/main_thread_queue.h"
#include "engine/scene/test_host.h"
#include "engine/net/url_opener.h"

namespace {

using eng::NativeDialogs;

// Stands where the game's dialog object stands: records the answers it gets.
class AnswerReceiver : public eng::Component {
 public:
  void Listen(const std::string& method) {
    RegisterMessage(method, [this](const std::string& text) { answers.push_back(text); });
  }
  std::vector<std::string> answers;
};

class NativeDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::MainThreadQueue::ResetForTests();
    NativeDialogs::ResetForTests();
    eng::SetUrlLauncherForTests([this](const std::vector<std::string>& argv) {
      opened.push_back(argv.back());
      return true;
    });
  }
  void TearDown() override {
    eng::SetUrlLauncherForTests({});
    NativeDialogs::ResetForTests();
    eng::MainThreadQueue::ResetForTests();
  }
  AnswerReceiver* Receiver(const std::string& object, const std::string& method) {
    auto* r = host.CreateObject(object)->AddComponent<AnswerReceiver>();
    r->Listen(method);
    return r;
  }
  bool Call(const std::string& method, std::vector<std::string> args) {
    return NativeDialogs::CallStaticOnUiThread(NativeDialogs::kPopupPluginClass, method, std::move(args));
  }

  eng::TestHost host;
  std::vector<std::string> opened;
};

TEST_F(NativeDialogsTest, EachDialogIsAnsweredOnALaterFrameWithTheScriptedButton) {
  struct Case {
    const char* method;
    std::vector<std::string> args;
    const char* object;
    const char* answerMethod;
    int button;
  };
  const Case cases[] = {
      {"ShowDialogPopup",
       {"Tovalin", "Would you like to enable Notifications?", "Yes", "No"},
       "AndroidDialogPopup",
       "OnDialogPopUpCallBack",
       1},
      {"ShowRatePopup",
       {"Like the Game?", "Rate US", "Rate Now", "Ask me later", "No, thanks"},
       "AndroidRateUsPopUp",
       "OnRatePopUpCallBack",
       2},
      {"ShowMessagePopup", {"Tovalin", "Done", "OK"}, "AndroidMessagePopup", "OnMessagePopUpCallBack", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    AnswerReceiver* receiver = Receiver(c.object, c.answerMethod);
    std::vector<std::string> seenButtons;
    NativeDialogs::SetAnswerPolicy([&](const eng::NativeDialog& d) {
      seenButtons = d.buttons;
      return c.button;
    });
    ASSERT_TRUE(Call(c.method, c.args));
    EXPECT_TRUE(receiver->answers.empty()) << "the UI thread runs later";
    host.Step();
    EXPECT_EQ(receiver->answers, (std::vector<std::string>{std::to_string(c.button)}));
    EXPECT_EQ(seenButtons, (std::vector<std::string>{c.args.begin() + 2, c.args.end()}));
    ASSERT_FALSE(NativeDialogs::calls().empty());
    EXPECT_EQ(NativeDialogs::calls().back().method, c.method);
    EXPECT_EQ(NativeDialogs::calls().back().args, c.args);
    host.Steps(2);
    EXPECT_EQ(receiver->answers.size(), 1u) << "answered once";
    eng::Destroy(&receiver->gameObject());
    host.Step();
  }
}

TEST_F(NativeDialogsTest, DefaultPressesTheFirstButton) {
  AnswerReceiver* receiver = Receiver("AndroidDialogPopup", "OnDialogPopUpCallBack");
  Call("ShowDialogPopup", {"Tovalin", "Question", "Yes", "No"});
  host.Step();
  EXPECT_EQ(receiver->answers, (std::vector<std::string>{"0"}));
  EXPECT_TRUE(host.log().Contains("\"Yes\""));
}

TEST_F(NativeDialogsTest, DialogLeftOpenIsAnsweredLater) {
  AnswerReceiver* receiver = Receiver("AndroidDialogPopup", "OnDialogPopUpCallBack");
  NativeDialogs::SetAnswerPolicy([](const eng::NativeDialog&) { return std::nullopt; });
  Call("ShowDialogPopup", {"Tovalin", "Question", "Yes", "No"});
  host.Steps(3);
  EXPECT_TRUE(receiver->answers.empty());
  ASSERT_EQ(NativeDialogs::openDialogs().size(), 1u);
  EXPECT_EQ(NativeDialogs::openDialogs()[0].message, "Question");
  ASSERT_TRUE(NativeDialogs::Answer(5));
  EXPECT_FALSE(NativeDialogs::Answer(0)) << "nothing left open";
  host.Step();
  EXPECT_EQ(receiver->answers, (std::vector<std::string>{"5"}));
}

TEST_F(NativeDialogsTest, WebPagesOpenOnlyThroughTheSafeOpener) {
  Call("OpenWebPage", {"https://tovalin.example/rules"});
  Call("OpenWebPage", {"javascript:alert(1)"});
  Call("OpenAppRatingPage", {"com.tovalin.app"});
  Call("OpenAppRatingPage", {"https://tovalin.example/rate"});
  EXPECT_TRUE(opened.empty());
  host.Step();
  EXPECT_EQ(opened, (std::vector<std::string>{"https://tovalin.example/rules", "https://tovalin.example/rate"}));
}

TEST_F(NativeDialogsTest, BadCallsFailWithoutAnAnswer) {
  AnswerReceiver* receiver = Receiver("AndroidDialogPopup", "OnDialogPopUpCallBack");
  std::string error;
  EXPECT_FALSE(NativeDialogs::CallStaticOnUiThread("com.tovalin.Missing", "ShowDialogPopup", {}, &error));
  EXPECT_NE(error.find("com.tovalin.Missing"), std::string::npos);
  EXPECT_TRUE(Call("ShowDialogPopup", {"only a title"}));
  EXPECT_TRUE(Call("ShowFancyPopup", {"a", "b"}));
  host.Steps(2);
  EXPECT_TRUE(receiver->answers.empty());
  EXPECT_TRUE(host.log().Contains(eng::LogLevel::Error, "takes 4 arguments"));
  EXPECT_TRUE(host.log().Contains(eng::LogLevel::Error, "ShowFancyPopup"));
}

}  // namespace
