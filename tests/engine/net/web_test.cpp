// Requests tied to their owner: destroyed owners and stopped routines abort.
#include <gtest/gtest.h>

#include "engine/net/fake_http_transport.h"
#include "engine/scene/test_host.h"
#include "engine/net/web.h"

namespace {

struct Owner : eng::Component {};

struct WebFixture : ::testing::Test {
  eng::TestHost host;
  eng::FakeHttpTransport* fake = nullptr;
  void SetUp() override {
    auto transport = std::make_unique<eng::FakeHttpTransport>();
    // The raw pointer is taken before the move, because the unique_ptr is empty afterwards. The
    // fixture only borrows the transport.
    fake = transport.get();
    eng::Web::Install(host.world(), std::move(transport));
  }
  void TearDown() override { eng::Web::Uninstall(); }
};

TEST_F(WebFixture, CallbackOfADestroyedOwnerNeverRunsAndTheRequestIsAborted) {
  eng::GameObject* o = host.CreateObject("o");
  Owner* owner = o->AddComponent<Owner>();
  bool called = false;
  auto op = eng::Web::Send(eng::HttpRequest::Get("http://127.0.0.1:9/x"), owner,
                           [&](const eng::HttpResponse&) { called = true; });
  eng::Destroy(o);
  host.Step();  // the object goes at the end of this frame
  // The reply is queued after the owner has gone, so a request still in flight would be answered
  // within the next three frames and set called.
  fake->QueueReply(eng::HttpResponse::FromStatus(200, "late"));
  host.Steps(3);
  EXPECT_FALSE(called);
  EXPECT_TRUE(op->isAborted());
}

eng::Routine AwaitRequest(bool* resumed) {
  // Stopping the routine while it is suspended here means the line below never runs, which leaves
  // resumed false.
  auto op = co_await eng::Web::Send(eng::HttpRequest::Get("http://127.0.0.1:9/y"));
  *resumed = op->isDone();
}

TEST_F(WebFixture, StoppingTheWaitingRoutineAbortsTheRequest) {
  Owner* owner = host.CreateObject("o")->AddComponent<Owner>();
  bool resumed = false;
  auto handle = owner->StartRoutine(AwaitRequest(&resumed));
  host.Step();
  // Without a request in flight first, the zero count after Stop would prove nothing.
  ASSERT_EQ(eng::Web::client()->inFlightCount(), 1u);
  handle.Stop();
  EXPECT_EQ(eng::Web::client()->inFlightCount(), 0u);
  EXPECT_FALSE(resumed);
}

TEST_F(WebFixture, RoutineResumesWithTheAnswerOnALaterFrame) {
  fake->QueueReply(eng::HttpResponse::FromStatus(200, "hello"));
  Owner* owner = host.CreateObject("o")->AddComponent<Owner>();
  bool resumed = false;
  owner->StartRoutine(AwaitRequest(&resumed));
  // The reply was queued before the routine started, yet StartRoutine has to return with the
  // routine still suspended.
  EXPECT_FALSE(resumed);
  host.RunUntil([&] { return resumed; }, 5);
  EXPECT_TRUE(resumed);
}

}  // namespace
