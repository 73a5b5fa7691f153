/*
 * Runs web requests against a loopback server, or a table in place of the network, and checks when
 * and how they end. A request starts when it is made, and its outcome reaches the game in
 * engine.Frame(), except that releasing it or replacing the backend fails it at once. The fixture
 * holds an engine, with its backend chosen by the test parameter, and a server; tests set limits
 * and routes before sending.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/TypeRegistry.h"
#include "engine/image/ImageCodec.h"
#include "engine/net/NetService.h"
#include "engine/net/WebRequest.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

std::string Png(int w, int h) {
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(image::EncodePng(image::Filled(w, h, 200, 100, 50), bytes, error)) << error;
  return std::string(bytes.begin(), bytes.end());
}

// Fetches a URL through a frame loop and records the result in a routine.
class Fetcher : public Component {
 public:
  static void Reflect(TypeBuilder<Fetcher>&) {}
  // The address is taken by value because the routine outlives the call: a reference to the
  // caller's temporary would dangle after co_await.
  Routine Fetch(std::string url) {
    WebRequest request = WebRequest::Get(url);
    co_await request;
    result = request.Result();
    text = request.Text();
    frame = GetEngine().GetTime().FrameCount();
  }
  // InProgress here and -1 in frame show that the routine has not got past its wait.
  RequestResult result = RequestResult::InProgress;
  std::string text;
  int64_t frame = -1;
};

// Each case runs on both ways of driving the libcurl backend: its worker thread (windowed
// runs) and the thread that waits for results (exact runs, the headless default).
class WebRequestTest : public ::testing::TestWithParam<NetDriving> {
 protected:
  // The members below are already built when this body runs, so the engine exists and its backend
  // can be swapped before a request is sent.
  WebRequestTest() {
    engine.GetService<NetService>().SetBackend(MakeDefaultNetBackend(GetParam()));
  }
  Engine engine{HeadlessConfig()};
  LoopbackServer server;
  // Replaces the whole net section, so keys from an earlier call are not kept.
  void SetNet(const nlohmann::json& net) {
    nlohmann::json all = engine.GetSettings().Raw();
    all["net"] = net;
    engine.GetSettings().LoadFromJson(all);
  }
};

TEST_P(WebRequestTest, TextArrivesOnTheMainThreadAtTheNextFrameOnly) {
  server.Route("/hello", {200, "hi there"});
  WebRequest request = WebRequest::Get(server.Url("/hello"));
  // The server answers at once, but nothing reaches the game outside a frame.
  for (int i = 0; i < 50 && server.Requests("/hello") == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The count goes up before the answer is sent, so this leaves time for the answer to arrive and
  // still not show.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(request.Result(), RequestResult::InProgress);
  engine.Frame();
  ASSERT_EQ(request.Result(), RequestResult::Success) << request.Error();
  EXPECT_EQ(request.Status(), 200);
  EXPECT_EQ(request.Text(), "hi there");
  EXPECT_EQ(engine.GetService<NetService>().PendingCount(), 0u);
}

TEST_P(WebRequestTest, RoutineResumesInTheFrameAfterItSent) {
  server.Route("/r", {200, "routine"});
  auto* f = engine.CreateObject("F")->AddComponent<Fetcher>();
  engine.Frame();
  const int64_t sent = engine.GetTime().FrameCount();
  f->StartCoroutine(f->Fetch(server.Url("/r")));
  engine.Frame();
  // One more frame than needed: the recorded number must still be that of the first.
  engine.Frame();
  EXPECT_EQ(f->result, RequestResult::Success);
  EXPECT_EQ(f->text, "routine");
  EXPECT_EQ(f->frame, sent + 1);  // the same run always resumes in the same frame
}

TEST_P(WebRequestTest, OutcomesOfTextAndImageRequests) {
  SetNet({{"maxTextBytes", 100}, {"maxImageSide", 16}});
  // Each hop points to the next, up to /hop7. Starting at /hop2 takes five redirects, starting at
  // /hop1 takes six.
  for (int i = 1; i <= 6; ++i)
    server.Route("/hop" + std::to_string(i), {302, "", "/hop" + std::to_string(i + 1)});
  server.Route("/hop7", {200, "landed"});
  server.Route("/toFtp", {302, "", "ftp://127.0.0.1/x"});
  // One byte over maxTextBytes, while /fits is exactly at it; /hugePic is likewise one pixel over
  // maxImageSide.
  server.Route("/big", {200, std::string(101, 'x')});
  server.Route("/fits", {200, std::string(100, 'x')});
  server.Route("/gone", {404, "missing"});
  server.Route("/pic", {200, Png(8, 4)});
  server.Route("/hugePic", {200, Png(17, 2)});
  server.Route("/notPic", {200, "<html>no</html>"});
  struct Case {
    std::string url;
    bool image;
    RequestResult result;
    // 0 means the status is not checked.
    long status;
    std::string error;  // part of the error text
  };
  const std::vector<Case> cases = {
      {server.Url("/fits"), false, RequestResult::Success, 200, ""},
      {server.Url("/gone"), false, RequestResult::ProtocolError, 404, "404"},
      {server.Url("/hop2"), false, RequestResult::Success, 200, ""},  // five redirects
      {server.Url("/hop1"), false, RequestResult::ConnectionError, 302, "more than 5 redirects"},
      {server.Url("/toFtp"), false, RequestResult::ConnectionError, 302, "refused"},
      {server.Url("/big"), false, RequestResult::ConnectionError, 0, "response too large"},
      {server.Url("/pic"), true, RequestResult::Success, 200, ""},
      {server.Url("/hugePic"), true, RequestResult::ConnectionError, 0, "response too large"},
      {server.Url("/notPic"), true, RequestResult::DataProcessingError, 200, "cannot decode"},
      {"file:///etc/passwd", false, RequestResult::ConnectionError, 0, "only http and https"},
      {"http://127.0.0.1:1/closed", false, RequestResult::ConnectionError, 0, ""},
  };
  std::vector<WebRequest> requests;
  for (const Case& c : cases)
    requests.push_back(c.image ? WebRequest::GetImage(c.url) : WebRequest::Get(c.url));
  // A single frame has to bring every request to its end, the redirect chains included.
  engine.Frame();
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const WebRequest& r = requests[i];
    SCOPED_TRACE(c.url);
    // Names are compared instead of enum values so that a failure prints words.
    EXPECT_EQ(RequestResultName(r.Result()), std::string(RequestResultName(c.result))) << r.Error();
    if (c.status) {
      EXPECT_EQ(r.Status(), c.status);
    }
    // An empty expected text is found in any string, so those rows check nothing here.
    EXPECT_NE(r.Error().find(c.error), std::string::npos) << r.Error();
    if (c.result != RequestResult::Success) {
      EXPECT_FALSE(r.Error().empty());
    }
  }
  // These indices follow the order of the table: 2 is /hop2, 6 is /pic and 8 is /notPic. A row put
  // in before them shifts them.
  EXPECT_EQ(requests[2].Text(), "landed");
  ASSERT_TRUE(requests[6].Image());
  EXPECT_EQ(requests[6].Image()->width, 8);
  EXPECT_EQ(requests[6].Image()->height, 4);
  EXPECT_FALSE(requests[8].Image());
}

// Calls the rule directly, without server or engine. The upper-case rows check that the scheme is
// compared without regard to case.
TEST(RedirectPolicy, NeverDownFromHttpsNorOutsideTheWeb) {
  struct Case {
    const char* from;
    const char* to;
    bool allowed;
  };
  for (const Case& c : std::vector<Case>{
           {"http://a/x", "http://b/y", true},
           {"http://a/x", "https://b/y", true},
           {"https://a/x", "https://b/y", true},
           {"HTTPS://a/x", "http://b/y", false},
           {"https://a/x", "HTTP://b/y", false},
           {"http://a/x", "file:///etc/passwd", false},
           {"http://a/x", "market://details?id=x", false},
       }) {
    std::string why;
    EXPECT_EQ(RedirectAllowed(c.from, c.to, why), c.allowed) << c.from << " -> " << c.to;
  }
}

TEST_P(WebRequestTest, ReleasedOrDestroyedOwnersCancelWithoutWaiting) {
  server.Route("/slow", {200, "late", "", 3000});
  WebRequest request = WebRequest::Get(server.Url("/slow"));
  request.Release();
  EXPECT_EQ(request.Result(), RequestResult::ConnectionError);
  auto* f = engine.CreateObject("F")->AddComponent<Fetcher>();
  f->StartCoroutine(f->Fetch(server.Url("/slow")));
  // Just the routine's request is counted; the released one is already gone.
  EXPECT_EQ(engine.GetService<NetService>().PendingCount(), 1u);
  engine.Destroy(&f->GetGameObject());
  engine.Frame();
  EXPECT_EQ(engine.GetService<NetService>().PendingCount(), 0u);
  // Frames go on without waiting for the slow answers.
  const auto before = std::chrono::steady_clock::now();
  engine.RunFrames(3);
  // Two seconds is less than the 3000 ms delay, so waiting for a slow answer would fail this.
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
}

TEST_P(WebRequestTest, StalledServerEndsAtTheTimeout) {
  SetNet({{"timeout", 0.2}});
  server.Route("/stall", {200, "never in time", "", 3000});
  WebRequest request = WebRequest::Get(server.Url("/stall"));
  // One frame is enough, because it waits until the request has timed out.
  engine.Frame();
  EXPECT_EQ(request.Result(), RequestResult::ConnectionError);
  EXPECT_NE(request.Error().find("timed out"), std::string::npos) << request.Error();
}

// A backend a test puts in place: answers every request from a table, with no network at all.
class TableBackend : public NetBackend {
 public:
  void Start(const NetRequestOrder& order) override {
    // The answer is made at once but stays in done until Take is called, so it too arrives through
    // a frame.
    done.push_back(FinishTransfer(order, 200, "from the table: " + order.url));
  }
  void Cancel(uint64_t) override {}
  void Take(std::vector<NetCompletion>& out, std::chrono::steady_clock::time_point) override {
    for (auto& c : done) out.push_back(std::move(c));
    done.clear();
  }
  std::vector<NetCompletion> done;
};

TEST_P(WebRequestTest, ReplacedBackendAnswersAndRequestsInFlightFail) {
  server.Route("/slow", {200, "late", "", 3000});
  WebRequest old = WebRequest::Get(server.Url("/slow"));
  engine.GetService<NetService>().SetBackend(std::make_unique<TableBackend>());
  // The old request fails during the swap, before a frame has run.
  EXPECT_EQ(old.Result(), RequestResult::ConnectionError);
  // The default backends refuse this host, as a test below shows; here the table answers, so the
  // success comes from the replacement.
  WebRequest request = WebRequest::Get("https://promo.invalid/adsMore.json");
  engine.Frame();
  EXPECT_EQ(request.Result(), RequestResult::Success);
  EXPECT_EQ(request.Text(), "from the table: https://promo.invalid/adsMore.json");
}

PT_REGISTER_COMPONENT(Fetcher);

TEST_P(WebRequestTest, ReservedInvalidHostsFailAtOnceWithoutALookup) {
  // The variants cover upper case, a trailing dot, and a user name and port around the host.
  for (const char* url : {"https://promo.invalid/adsMore.json", "http://a.b.INVALID./x",
                          "https://user@x.invalid:8443/p"}) {
    WebRequest request = WebRequest::Get(url);
    engine.Frame();
    EXPECT_EQ(request.Result(), RequestResult::ConnectionError) << url;
    EXPECT_NE(request.Error().find("\"invalid\" never resolves"), std::string::npos) << url;
  }
  // The name counts as reserved only as the last label; here that is "com".
  EXPECT_FALSE(IsReservedInvalidHost(UrlHost("https://invalid.example.com/x")));
  // The brackets of an IPv6 address and the port are stripped.
  EXPECT_EQ(UrlHost("http://[::1]:80/x"), "::1");
}

// Runs each TEST_P above once per driving, with the driving's name at the end of the test's name.
INSTANTIATE_TEST_SUITE_P(Driving, WebRequestTest,
                         ::testing::Values(NetDriving::Worker, NetDriving::Caller),
                         [](const auto& info) {
                           return info.param == NetDriving::Worker ? "Worker" : "Caller";
                         });

}  // namespace
}  // namespace pt::test
