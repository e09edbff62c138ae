// The small scene behaviours and the one-argument event, driven frame by
// frame on the test clock.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "core/ui/app_services_handler.h"
#include "core/ui/display_version_number.h"
#include "core/ui/kill_after_seconds.h"
#include "core/ui/object_event.h"
#include "core/ui/on_mobile_back_btn.h"
#include "core/ui/open_url.h"
#include "core/ui/refresh_after_seconds.h"
#include "engine/platform/device_info.h"
#include "engine/ui/input.h"
#include "engine/scene/test_host.h"
#include "engine/net/url_opener.h"

namespace {

// Each row builds its own host, so a target removed in one row can't affect the next. The
// "waiting" row is the control: with neither TriggerOnStart nor a call to TriggerCountDown the
// target must outlive the same stretch of time.
TEST(KillAfterSeconds, DestroysAfterItsDelayOnlyWhenTriggered) {
  struct Case {
    const char* name;
    bool onStart;
    bool trigger;
    bool gone;
  };
  const Case cases[] = {{"on start", true, false, true}, {"waiting", false, false, false}, {"triggered", false, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::TestHost host(0.1);
    eng::GameObject* target = host.CreateObject("target");
    eng::GameObject* o = host.CreateObject("killer");
    // The object is inactive while the component is added and its fields are set, so that its
    // start can't run before TriggerOnStart and KillAfterT hold the row's values.
    o->SetActive(false);
    auto* k = o->AddComponent<KillAfterSeconds>();
    k->TriggerOnStart = c.onStart;
    k->KillAfterT = 2;
    k->ObjectToDestory = target;
    o->SetActive(true);
    host.Step();
    if (c.trigger) k->TriggerCountDown();
    // One step of 0.1 s plus 1.5 s makes about 1.6 s since activation, still short of the 2 s
    // delay. The further second below brings it to about 2.6 s, or 2.5 s counted from the trigger,
    // past the delay both ways.
    host.RunFor(1.5);
    EXPECT_NE(host.world().FindObject("target"), nullptr) << "not before the delay";
    host.RunFor(1);
    EXPECT_EQ(host.world().FindObject("target") == nullptr, c.gone);
  }
}

TEST(RefreshAfterSeconds, RaisesOncePerPeriodAndResumesWhereItStopped) {
  eng::TestHost host(0.25);
  auto* r = host.CreateObject("refresher")->AddComponent<RefreshAfterSeconds>();
  r->RefreshRate = 1;
  int raised = 0;
  r->OnRefresh.AddListener([&] { ++raised; });
  // Two frames of 0.25 s leave the timer at 0.5 s. The ten paused frames would be 2.5 s, enough
  // for two raises if the timer ran on. Two more frames then reach exactly 1 s, which a timer
  // restarted by the pause would not.
  host.Steps(2);
  r->SetActive(false);
  host.Steps(10);
  EXPECT_EQ(raised, 0);
  r->SetActive(true);
  host.Steps(2);
  EXPECT_EQ(raised, 1) << "the half second before the pause was kept";
  r->RefreshRate = 0.1f;
  // A frame of 0.3 s covers three periods of 0.1 s but adds one raise, and the timer goes back to
  // 0 instead of keeping the 0.2 s left over.
  host.Step(0.3);
  EXPECT_EQ(raised, 2) << "one raise for a frame three periods long";
  EXPECT_EQ(r->timer(), 0) << "the overshoot is dropped";
}

TEST(OnMobileBackBtn, RaisesInTheFrameTheKeyGoesDown) {
  eng::TestHost host;
  eng::Input::Reset();
  auto* b = host.CreateObject("back")->AddComponent<OnMobileBackBtn>();
  int raised = 0;
  b->OnBackButtonPressed.AddListener([&] { ++raised; });
  host.Step();
  // The press is injected before NewFrame so that the next step finds it. The second NewFrame
  // brings no new press, so the last step must not raise again even though nothing released the
  // key.
  eng::Input::InjectBack();
  eng::Input::NewFrame();
  host.Step();
  eng::Input::NewFrame();
  host.Step();
  EXPECT_EQ(raised, 1);
}

TEST(OpenURL, OpensTheTermsOnTheWebSiteByDefault) {
  eng::TestHost host;
  std::vector<std::string> opened;
  // Stands in for the system's launcher, so no browser opens. The address is taken from the last
  // argument, whatever command comes before it.
  eng::SetUrlLauncherForTests([&](const std::vector<std::string>& argv) {
    opened.push_back(argv.back());
    return true;
  });
  auto* o = host.CreateObject("link")->AddComponent<OpenURL>();
  EXPECT_TRUE(o->TryAndOpenURL());
  // Removed ahead of the ASSERT, which can leave the test early: the lambda refers to the local
  // `opened` and must not outlive it.
  eng::SetUrlLauncherForTests(nullptr);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "https://tovalin.example/Terms-and-Conditions.pdf");
}

TEST(DisplayVersionNumber, ShowsThePrefixAndTheVersion) {
  eng::TestHost host;
  auto* label = host.CreateObject("label")->AddComponent<eng::TextLabel>();
  eng::GameObject* o = host.CreateObject("version");
  auto* d = o->AddComponent<DisplayVersionNumber>();
  d->Label = label;
  host.Step();
  EXPECT_EQ(label->text, "v" + eng::DeviceInfo::AppVersion());
}

TEST(AppServicesHandler, ALaterClaimantRemovesOnlyItsComponent) {
  eng::TestHost host;
  auto* first = host.CreateObject("a")->AddComponent<AppServicesHandler>();
  eng::GameObject* second = host.CreateObject("b");
  auto* later = second->AddComponent<AppServicesHandler>();
  first->InitializeAppServices();
  later->InitializeAppServices();
  // The step lets the removal take effect before the lookups. Object "b" itself must stay, because
  // a later claimant gives up its component and not its object.
  host.Step();
  EXPECT_EQ(AppServicesHandler::sInstance.get(), first);
  EXPECT_EQ(second->GetComponent<AppServicesHandler>(), nullptr);
  EXPECT_NE(host.world().FindObject("b"), nullptr);
  EXPECT_TRUE(AppServicesHandler::CheckDependency()->isDone());
}

TEST(ObjectEvent, AnArgumentReachesOnlyTheSceneBoundListeners) {
  struct Case {
    const char* name;
    std::any argument;
    std::vector<std::string> heard;
  };
  // A std::any that holds an empty string still has a value, while std::any() has none. That
  // difference, not the text's length, decides whether the runtime listener hears the event. The
  // expected lists also fix the order, bound before runtime.
  const Case cases[] = {
      {"a text", std::string("Error: PaymentDeclined"), {"bound"}},
      {"the empty text is an argument too", std::string(), {"bound"}},
      {"no argument", std::any(), {"bound", "runtime"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::TestHost host;
    auto* target = host.CreateObject("panel")->AddComponent<KillAfterSeconds>();
    ObjectEvent e;
    std::vector<std::string> heard;
    e.AddPersistentListener(target, "PlayerContinueOnFailure", [&](const std::any&) { heard.push_back("bound"); });
    e.AddListener([&](const std::any&) { heard.push_back("runtime"); });
    e.InvokeWithArgument(c.argument);
    EXPECT_EQ(heard, c.heard);
  }
  ObjectEvent empty;
  empty.InvokeWithArgument(std::string("x"));  // nobody bound: nothing happens
}

}  // namespace
