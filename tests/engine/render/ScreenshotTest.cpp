// Renders through a real GL context (SDL's offscreen driver when there is no display) and
// checks the pixels; skipped where no GL context can be made. The look scene is saved as
// render_look.png next to the test program, for people to judge.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/image/ImageCodec.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/ContactShadow.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextMesh.h"
#include "tests/support/TestSupport.h"

namespace pt {
namespace {

// Splits 0xRRGGBB into channels from 0 to 1 with alpha fixed at 1: 0xD9534F gives 217/255, 83/255
// and 79/255. A caller that wants see-through colour has to set alpha afterwards.
Vec4 Hex(uint32_t rgb) {
  return Vec4(((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, 1);
}

// Gives each test its own engine with an open 640x360 window. The tests use literal pixel
// coordinates for that size, so changing it means changing them too. The engine owns the render
// system, and the plain pointer is good only as long as the engine lives.
struct Rendered : ::testing::Test {
  std::unique_ptr<Engine> engine;
  RenderSystem* render = nullptr;

  void SetUp() override {
    // This must happen before SDL starts its video. The final 0 means a driver already chosen in
    // the environment is kept.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
      setenv("SDL_VIDEODRIVER", "offscreen", 0);
    EngineConfig config = test::HeadlessConfig();
    config.screenWidth = 640;
    config.screenHeight = 360;
    engine = std::make_unique<Engine>(config);
    render = &engine->GetService<RenderSystem>();
    WindowOptions options;
    options.title = "render test";
    options.width = 640;
    options.height = 360;
    options.vsync = false;
    std::string error;
    // Skipping in SetUp also keeps the test body from running, so the tests can use the window
    // without checking for it.
    if (!render->OpenWindow(options, error)) GTEST_SKIP() << "no GL context: " << error;
  }

  // Position and scale are local to the parent; without a parent they are world values. The
  // renderer is returned so that callers can change its material or reach its object.
  MeshRenderer* Prop(const std::string& name, PrimitiveType type, const Vec3& position,
                     const Vec3& scale, const Vec4& color, Transform* parent = nullptr) {
    GameObject* o = engine->CreateObject(name, parent);
    o->GetTransform().SetLocalPosition(position);
    o->GetTransform().SetLocalScale(scale);
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetPrimitive(type);
    r->GetMaterial().color = color;
    return r;
  }

  Camera* MakeCamera(const Vec3& position, const Vec3& euler) {
    GameObject* o = engine->CreateObject("Main Camera");
    o->SetTag("MainCamera");
    o->GetTransform().SetPosition(position);
    o->GetTransform().SetEulerAngles(euler);
    auto* c = o->AddComponent<Camera>();
    c->fieldOfView = 50;
    return c;
  }

  // Reads the pixel at screen point (x, y), origin bottom-left.
  static Vec4 PixelAt(const Picture& p, int x, int y) {
    // Rows are stored from the top while y counts from the bottom, hence the flip: in a 640x360
    // picture (40, 30) is row 329, byte (329 * 640 + 40) * 4 = 842400. There is no range check, so
    // x and y must lie inside the picture.
    const uint8_t* px = &p.rgba[(static_cast<size_t>(p.height - 1 - y) * p.width + x) * 4];
    return Vec4(px[0], px[1], px[2], px[3]) / 255.0f;
  }
};

TEST_F(Rendered, KnownObjectAndOverlayShowTheirColours) {
  // From z = -5 the camera looks along +z at the box, which spans -1 to 1 and so covers the middle
  // pixel.
  MakeCamera(Vec3(0, 0, -5), Vec3(0));
  MeshRenderer* box = Prop("Red", PrimitiveType::Box, Vec3(0), Vec3(2), Hex(0xD9534F));
  // Without lighting the material's colour reaches the screen unshaded, which lets the test
  // compare it with the hex value.
  box->GetMaterial().lit = false;
  // A lit box off to the side, sharing nothing with the red one.
  Prop("Lit", PrimitiveType::Box, Vec3(3, 0, 0), Vec3(1), Hex(0x7BC35B));
  Draw2DItem panel;
  panel.box = {10, 10, 60, 40};
  panel.color = Hex(0x3A3F58);
  panel.radius = 8;
  engine->GetService<Draw2D>().Submit(panel);
  // A crosshair picture near the top right, placed as immediate-mode drawing does: y down.
  auto cross = std::make_shared<Picture>();
  cross->width = cross->height = 2;
  cross->rgba = std::vector<uint8_t>(16, 0);
  // The 2x2 picture has four pixels of four bytes, all set to opaque 0xFF8A3D, so it doesn't
  // matter which of them a screen pixel samples.
  for (int i = 0; i < 4; ++i) {
    cross->rgba[i * 4] = 0xFF;
    cross->rgba[i * 4 + 1] = 0x8A;
    cross->rgba[i * 4 + 2] = 0x3D;
    cross->rgba[i * 4 + 3] = 0xFF;
  }
  cross->id = Picture::NextId();
  // The square covers rows 10 to 29 from the top. The check below at y = 340 reads row 360 - 1 -
  // 340 = 19, well inside it.
  engine->GetService<Draw2D>().DrawTexture(Rect2D{600, 10, 20, 20}, cross);
  // The 2D items are handed in before the frame that draws them, and the pixels are read only
  // after it.
  engine->Frame();

  Picture frame;
  std::string error;
  ASSERT_TRUE(render->ReadFrame(frame, error)) << error;
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 360);
  Vec4 centre = PixelAt(frame, 320, 180);
  Vec4 red = Hex(0xD9534F);
  // The tolerance allows two byte steps either way: red's 217 passes from 215 to 219.
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(centre[c], red[c], 2.5f / 255) << "channel " << c;
  // The middle of the panel: 10 + 60 / 2 across and 10 + 40 / 2 up.
  Vec4 ui = PixelAt(frame, 40, 30);
  Vec4 navy = Hex(0x3A3F58);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(ui[c], navy[c], 2.5f / 255);
  Vec4 mark = PixelAt(frame, 610, 340);  // 20 px below the top edge, y up
  Vec4 accent = Hex(0xFF8A3D);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(mark[c], accent[c], 2.5f / 255);
  // This is where the picture would land if y were flipped. Its blue is only 0x3D, about 0.24, so
  // a value above 0.5 can't come from it.
  EXPECT_GT(PixelAt(frame, 610, 20).b, 0.5f) << "not at the bottom: y points down";
  // The rounded corner leaves the sky showing through.
  Vec4 corner = PixelAt(frame, 10, 10);
  // The panel's own blue is 0x58, about 0.35, so anything above 0.6 shows that the panel left this
  // pixel uncovered. With radius 8 the corner's arc is centred on (18, 18), more than 8 px away.
  EXPECT_GT(corner.b, 0.6f);
  // Sky at the top of the view: pale blue, never white.
  Vec4 sky = PixelAt(frame, 320, 350);
  EXPECT_GT(sky.b, sky.r);
  EXPECT_LT(sky.r, 0.99f);
  EXPECT_GT(render->Stats().drawCalls, 0);

  std::string path = test::TempFolder() + "/shot.png";
  ASSERT_TRUE(render->SaveScreenshot(path, error)) << error;
  Picture back;
  ASSERT_TRUE(image::Load(path, back, error)) << error;
  // No frame runs between ReadFrame and SaveScreenshot, and PNG is lossless, so every byte has to
  // survive the trip through the file, row order included.
  EXPECT_EQ(back.rgba, frame.rgba);
}

TEST_F(Rendered, NeverSleepKeepsTheScreenOnWhileTheGameRuns) {
  engine->App().SetSleepTimeout(-1);
  // A frame runs between each change of the setting and its check, as SDL's state is expected to
  // follow by the end of that frame.
  engine->Frame();
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  engine->App().SetSleepTimeout(-2);  // the system's own setting
  engine->Frame();
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

TEST_F(Rendered, ManyPrimitivesBatchIntoFewDraws) {
  MakeCamera(Vec3(0, 30, -60), Vec3(25, 0, 0));
  // A 20 by 20 grid with 3 units between neighbours: i = 45 lands at x = -15, z = 6. As 20 is
  // even, whole columns alternate between spheres and boxes, 200 of each.
  for (int i = 0; i < 400; ++i) {
    MeshRenderer* r =
        Prop("P", i % 2 ? PrimitiveType::Box : PrimitiveType::Sphere,
             Vec3((i % 20) * 3 - 30, 0.5f, (i / 20) * 3), Vec3(1), Hex(0x7BC35B + (i % 7) * 0x10));
    r->GetMaterial().mainTextureOffset = Vec2(i * 0.01f, 0);  // every one its own material
  }
  engine->Frame();
  // The instance count shows that no object was left out, so the low number of draws must come
  // from sharing them, despite different colours and texture offsets.
  EXPECT_GE(render->Stats().instances, 400);
  EXPECT_LE(render->Stats().drawCalls, 8);
}

TEST_F(Rendered, ContactShadowDarkensTheGroundUnderAnObjectUntilItRisesTooHigh) {
  engine->GetService<RenderSettings>().environment.shadowStrength = 0;  // only the patch
  GameObject* cam = engine->CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->GetTransform().SetPosition(Vec3(0, 6, 0));
  cam->GetTransform().SetEulerAngles(Vec3(90, 0, 0));  // straight down
  cam->AddComponent<Camera>();
  MeshRenderer* ground =
      Prop("Ground", PrimitiveType::Box, Vec3(0, -0.5f, 0), Vec3(20, 1, 20), Hex(0xE8D9A8));
  ground->GetGameObject().AddComponent<BoxCollider>();
  // The ball gets a collider but no MeshRenderer. Nothing hides the ground from the camera above,
  // so a darker centre pixel is the patch and not the ball.
  GameObject* ball = engine->CreateObject("Ball");  // its own collider is not the ground
  ball->GetTransform().SetPosition(Vec3(0, 0.3f, 0));
  ball->AddComponent<SphereCollider>()->radius = 0.3f;
  auto* patch = ball->AddComponent<ContactShadow>();
  patch->radius = 1.0f;
  engine->Frame();
  Picture frame;
  std::string error;
  ASSERT_TRUE(render->ReadFrame(frame, error)) << error;
  // The length of the RGB vector serves as brightness; the conversion to Vec3 drops alpha. The
  // second point is 240 px to the right on the same ground, outside the patch.
  float centre = glm::length(Vec3(PixelAt(frame, 320, 180)));
  float away = glm::length(Vec3(PixelAt(frame, 560, 180)));
  EXPECT_LT(centre, away * 0.85f) << "a dark patch under the ball";

  ball->GetTransform().SetPosition(Vec3(0, 4, 0));  // above maxHeight: no patch
  engine->Frame();
  ASSERT_TRUE(render->ReadFrame(frame, error)) << error;
  // The brightness is compared with the plain ground of the first frame, so this also relies on
  // the ground looking alike at both points when no patch is drawn.
  EXPECT_NEAR(glm::length(Vec3(PixelAt(frame, 320, 180))), away, 0.01f);
}

// The sun's shadow comes from every caster in its shadow volume, seen or not: a pole just outside
// the view throws its shadow into it; switched off, or told not to cast, it throws none.
TEST_F(Rendered, ACasterOutsideTheViewShadowsTheGroundInIt) {
  Camera* camera = MakeCamera(Vec3(0, 10, 0), Vec3(90, 0, 0));  // straight down
  Prop("Ground", PrimitiveType::Box, Vec3(0, -0.5f, 0), Vec3(60, 1, 60), Hex(0xE8D9A8));
  // The pole stands on the ground's top face at y = 0, spans x from 11.5 to 12.5 and is 10 high.
  MeshRenderer* pole =
      Prop("Pole", PrimitiveType::Box, Vec3(12, 5, 0), Vec3(1, 10, 1), Hex(0x8A6A4A));
  GameObject* sun = engine->CreateObject("Sun");
  auto* light = sun->AddComponent<Light>();
  light->type = Light::Type::Directional;
  // The light moves one unit towards -x for each unit down, so the top edge at x = 11.5 casts to x
  // = 1.5. The shadow is as narrow as the pole, z from -0.5 to 0.5.
  sun->GetTransform().SetForward(Vec3(-1, -1, 0));  // low from +x: the pole's shadow runs to -x
  // The point at x = 5, z = 0 lies within that strip; the one at z = 3 is on the same ground but
  // clear of it.
  Vec3 spot = camera->WorldToScreenPoint(Vec3(5, 0, 0));
  Vec3 clear = camera->WorldToScreenPoint(Vec3(5, 0, 3));
  // Draws a new frame and returns the brightness in the strip divided by that beside it: 1 means
  // no shadow, less means shade. Failures use EXPECT because gtest's ASSERT can't be used in a
  // function that returns a value.
  auto Shade = [&] {
    engine->Frame();
    Picture frame;
    std::string error;
    EXPECT_TRUE(render->ReadFrame(frame, error)) << error;
    float at =
        glm::length(Vec3(PixelAt(frame, static_cast<int>(spot.x), static_cast<int>(spot.y))));
    float away =
        glm::length(Vec3(PixelAt(frame, static_cast<int>(clear.x), static_cast<int>(clear.y))));
    return at / away;
  };
  // Checks the flag twice: before any frame, then, through the comma operator, after one. The pole
  // has to be out of view both times, or the shadow checks would prove nothing about unseen
  // casters.
  EXPECT_FALSE(pole->IsVisible() || (engine->Frame(), pole->IsVisible()));
  EXPECT_LT(Shade(), 0.92f) << "the pole's shadow falls across the view";
  pole->castShadows = false;
  EXPECT_NEAR(Shade(), 1.0f, 0.03f);
  // Casting is restored before the renderer is switched off, so that each check has one cause; the
  // last one shows that the shadow comes back.
  pole->castShadows = true;
  pole->SetEnabled(false);
  EXPECT_NEAR(Shade(), 1.0f, 0.03f);
  pole->SetEnabled(true);
  EXPECT_LT(Shade(), 0.92f);
}

// A phone has OpenGL ES 3.0: every shader builds there too, and the frame looks the same.
TEST(RenderedGles, ShadersBuildAndDrawOnOpenGlEs) {
  // Uses its own engine and not the fixture, whose SetUp has already opened a window without
  // asking for ES.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
  EngineConfig config = test::HeadlessConfig();
  config.screenWidth = 320;
  config.screenHeight = 180;
  Engine engine(config);
  auto& render = engine.GetService<RenderSystem>();
  WindowOptions options;
  options.width = 320;
  options.height = 180;
  options.vsync = false;
  options.preferGles = true;
  std::string error;
  // Opening builds every program; a shader that is not valid ES fails here with its log.
  if (!render.OpenWindow(options, error)) {
    // The error text decides the outcome: a message containing "shader" fails the test, and any
    // other is taken as a missing context and skips it.
    if (error.find("shader") != std::string::npos) FAIL() << error;
    GTEST_SKIP() << "no GL context: " << error;
  }
  // ES is only a preference, so the window may have opened with another kind of context, which
  // this test has no use for.
  if (!render.IsGles()) GTEST_SKIP() << "the driver offers no OpenGL ES context";
  EXPECT_NE(render.DeviceName().find("OpenGL ES"), std::string::npos) << render.DeviceName();

  GameObject* cam = engine.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->GetTransform().SetPosition(Vec3(0, 0, -5));
  cam->AddComponent<Camera>();
  GameObject* box = engine.CreateObject("Box");
  box->GetTransform().SetLocalScale(Vec3(2));
  auto* r = box->AddComponent<MeshRenderer>();
  r->GetMaterial().color = Hex(0x5B8DD9);
  r->GetMaterial().lit = false;
  // The particles and the text are there so that they are drawn on ES as well; the pixel checks
  // look only at the sky and the box.
  GameObject* spray = engine.CreateObject("Spray");
  spray->AddComponent<ParticleSystem>()->Emit(5);
  GameObject* sign = engine.CreateObject("Sign");
  sign->GetTransform().SetPosition(Vec3(0, 1.5f, -1.2f));
  sign->AddComponent<TextMesh>()->text = "ES";
  engine.Frame();
  Picture frame;
  ASSERT_TRUE(render.ReadFrame(frame, error)) << error;
  const uint8_t* px = &frame.rgba[(static_cast<size_t>(frame.height / 2) * frame.width + 20) * 4];
  EXPECT_GT(px[2], px[0]) << "sky at the left edge";
  // Rows count from the top here, so this is row 110, 20 below the middle. That is on the box and
  // away from the sign, which hangs above at y = 1.5.
  px = &frame.rgba[(static_cast<size_t>(frame.height / 2 + 20) * frame.width + 160) * 4];
  EXPECT_NEAR(px[0], 0x5B, 3);
  EXPECT_NEAR(px[1], 0x8D, 3);
  EXPECT_NEAR(px[2], 0xD9, 3);
}

// A little corner of town: grass, a path, two houses, trees, a dog, a lamp with its beam,
// a fountain's spray, a sign, and a HUD panel.
TEST_F(Rendered, LookScene) {
  Camera* cam = MakeCamera(Vec3(0, 4.2f, -9), Vec3(16, 0, 0));
  (void)cam;
  GameObject* sun = engine->CreateObject("Sun");
  sun->GetTransform().SetEulerAngles(Vec3(50, 35, 0));
  auto* sunLight = sun->AddComponent<Light>();
  sunLight->type = Light::Type::Directional;
  sunLight->intensity = 1.0f;

  Prop("Grass", PrimitiveType::Plane, Vec3(0), Vec3(30, 1, 30), Hex(0x7BC35B))
      ->GetGameObject()
      .AddComponent<BoxCollider>()
      ->size = Vec3(10, 0.01f, 10);
  Prop("Path", PrimitiveType::Box, Vec3(0, 0.01f, 20), Vec3(4, 0.02f, 60), Hex(0xE8D9A8));
  // The parts are children of the house, so its position and turn carry them along. Door and
  // windows are centred at z = -2.01 and 0.05 thick, so they stand 0.035 proud of the wall at -2
  // and don't flicker against it.
  auto house = [&](const Vec3& at, uint32_t wall, uint32_t roof, float turn) {
    GameObject* h = engine->CreateObject("House");
    h->GetTransform().SetPosition(at);
    h->GetTransform().SetEulerAngles(Vec3(0, turn, 0));
    Transform* t = &h->GetTransform();
    Prop("Walls", PrimitiveType::Box, Vec3(0, 1.5f, 0), Vec3(4, 3, 4), Hex(wall), t);
    MeshRenderer* r =
        Prop("Roof", PrimitiveType::Cone, Vec3(0, 3, 0), Vec3(6, 2.2f, 6), Hex(roof), t);
    r->GetGameObject().GetTransform().SetLocalEulerAngles(Vec3(0, 45, 0));
    Prop("Door", PrimitiveType::Box, Vec3(0, 0.8f, -2.01f), Vec3(1, 1.6f, 0.05f), Hex(0xA8734A), t);
    Prop("Window", PrimitiveType::Box, Vec3(1.2f, 1.9f, -2.01f), Vec3(0.8f, 0.7f, 0.05f),
         Hex(0x9FD3EE), t);
    Prop("Window", PrimitiveType::Box, Vec3(-1.2f, 1.9f, -2.01f), Vec3(0.8f, 0.7f, 0.05f),
         Hex(0x9FD3EE), t);
  };
  house(Vec3(-7, 0, 8), 0xF6EBD9, 0xD9534F, 15);
  house(Vec3(8, 0, 12), 0xE7C9A0, 0x5B8DD9, -20);
  house(Vec3(-3, 0, 30), 0xF6EBD9, 0xF0A24B, 0);
  // Size changes only the crown: 0.8 puts it at height 1.68 with scale 1.76, while the trunk stays
  // the same.
  auto tree = [&](const Vec3& at, uint32_t leaves, float size) {
    GameObject* tr = engine->CreateObject("Tree");
    tr->GetTransform().SetPosition(at);
    Transform* t = &tr->GetTransform();
    Prop("Trunk", PrimitiveType::Cylinder, Vec3(0, 0.8f, 0), Vec3(0.35f, 0.8f, 0.35f),
         Hex(0xA8734A), t);
    Prop("Leaves", PrimitiveType::Sphere, Vec3(0, 2.1f * size, 0), Vec3(2.2f * size), Hex(leaves),
         t);
  };
  tree(Vec3(4, 0, 4), 0x4E9F4A, 1.0f);
  tree(Vec3(-3.5f, 0, 2), 0x8CCB5E, 0.8f);
  tree(Vec3(12, 0, 25), 0x4E9F4A, 1.3f);
  tree(Vec3(-14, 0, 20), 0x8CCB5E, 1.1f);
  tree(Vec3(2, 0, 40), 0x4E9F4A, 1.2f);

  // The dog: golden body, big head, round snout, floppy ears, a tail and a red collar.
  GameObject* dog = engine->CreateObject("Dog");
  dog->GetTransform().SetPosition(Vec3(0, 0, 0));
  dog->GetTransform().SetEulerAngles(Vec3(0, 20, 0));
  Transform* d = &dog->GetTransform();
  dog->AddComponent<ContactShadow>()->radius = 0.8f;
  Vec4 gold = Hex(0xE0A552), cream = Hex(0xF6E2BE), dark = Hex(0x4A3A36);
  MeshRenderer* body =
      Prop("Body", PrimitiveType::Capsule, Vec3(0, 0.65f, 0), Vec3(0.62f, 0.55f, 0.62f), gold, d);
  // A quarter turn about x lays the upright capsule along z, the way the dog faces.
  body->GetGameObject().GetTransform().SetLocalEulerAngles(Vec3(90, 0, 0));
  Prop("Chest", PrimitiveType::Sphere, Vec3(0, 0.62f, 0.42f), Vec3(0.5f, 0.5f, 0.4f), cream, d);
  Prop("Head", PrimitiveType::Sphere, Vec3(0, 1.25f, 0.55f), Vec3(0.72f), gold, d);
  Prop("Snout", PrimitiveType::Sphere, Vec3(0, 1.13f, 0.9f), Vec3(0.38f, 0.3f, 0.36f), cream, d);
  Prop("Nose", PrimitiveType::Sphere, Vec3(0, 1.2f, 1.07f), Vec3(0.12f), dark, d);
  Prop("EyeL", PrimitiveType::Sphere, Vec3(-0.16f, 1.36f, 0.86f), Vec3(0.09f), dark, d);
  Prop("EyeR", PrimitiveType::Sphere, Vec3(0.16f, 1.36f, 0.86f), Vec3(0.09f), dark, d);
  Prop("EarL", PrimitiveType::Capsule, Vec3(-0.36f, 1.2f, 0.5f), Vec3(0.16f, 0.22f, 0.26f),
       Hex(0xB97A3A), d);
  Prop("EarR", PrimitiveType::Capsule, Vec3(0.36f, 1.2f, 0.5f), Vec3(0.16f, 0.22f, 0.26f),
       Hex(0xB97A3A), d);
  Prop("Collar", PrimitiveType::Cylinder, Vec3(0, 0.93f, 0.42f), Vec3(0.5f, 0.05f, 0.5f),
       Hex(0xD9534F), d);
  MeshRenderer* tail = Prop("Tail", PrimitiveType::Capsule, Vec3(0, 0.95f, -0.62f),
                            Vec3(0.12f, 0.3f, 0.12f), gold, d);
  tail->GetGameObject().GetTransform().SetLocalEulerAngles(Vec3(-35, 0, 0));
  for (float x : {-0.2f, 0.2f})
    for (float z : {-0.3f, 0.3f})
      Prop("Leg", PrimitiveType::Capsule, Vec3(x, 0.22f, z), Vec3(0.18f, 0.22f, 0.18f), gold, d);

  // Lamp post with its beam and a warm point light.
  GameObject* lamp = engine->CreateObject("Lamp");
  lamp->GetTransform().SetPosition(Vec3(2.8f, 0, 6));
  Transform* l = &lamp->GetTransform();
  Prop("Pole", PrimitiveType::Cylinder, Vec3(0, 1.6f, 0), Vec3(0.15f, 1.6f, 0.15f), Hex(0x3A3F58),
       l);
  MeshRenderer* bulb =
      Prop("Bulb", PrimitiveType::Sphere, Vec3(0, 3.3f, 0), Vec3(0.45f), Hex(0xFFE9A8), l);
  bulb->GetMaterial().lit = false;
  GameObject* beamObject = engine->CreateObject("Beam", l);
  beamObject->GetTransform().SetLocalPosition(Vec3(0, 3.2f, 0));
  // The length equals the beam's height above the lamp's foot, so the two values belong together.
  beamObject->AddComponent<LightBeam>()->length = 3.2f;
  GameObject* glow = engine->CreateObject("Glow", l);
  glow->GetTransform().SetLocalPosition(Vec3(0, 3.0f, 0));
  auto* point = glow->AddComponent<Light>();
  point->type = Light::Type::Point;
  point->range = 6;
  point->intensity = 0.8f;
  point->color = Hex(0xFFC070);

  // Fountain with a spray of water.
  Prop("Basin", PrimitiveType::Cylinder, Vec3(-4, 0.25f, 12), Vec3(3, 0.25f, 3), Hex(0xE7C9A0));
  // The water has the basin's height scale but sits 0.05 higher and is narrower, so it shows as a
  // disc inside the rim.
  MeshRenderer* water = Prop("Water", PrimitiveType::Cylinder, Vec3(-4, 0.3f, 12),
                             Vec3(2.6f, 0.25f, 2.6f), Hex(0x4FA9D9));
  // Hex always gives alpha 1, so the see-through value is set afterwards.
  water->GetMaterial().color.a = 0.85f;
  water->GetMaterial().transparent = true;
  GameObject* spray = engine->CreateObject("Spray");
  spray->GetTransform().SetPosition(Vec3(-4, 0.6f, 12));
  auto* ps = spray->AddComponent<ParticleSystem>();
  ps->emissionRate = 60;
  ps->startSpeed = 5;
  ps->gravityModifier = 1;
  ps->coneAngle = 12;
  ps->startLifetime = 1.0f;
  ps->startSize = 0.25f;
  ps->endSize = 0.12f;
  ps->startColor = Vec4(0.85f, 0.95f, 1.0f, 0.9f);
  // Alpha runs from 0.9 down to 0, so drops fade out instead of vanishing at the end of their
  // life.
  ps->endColor = Vec4(0.6f, 0.85f, 1.0f, 0.0f);
  // Coins.
  for (int i = 0; i < 3; ++i) {
    MeshRenderer* coin = Prop("Coin", PrimitiveType::Cylinder, Vec3(-1.5f + i * 1.1f, 0.6f, 3.5f),
                              Vec3(0.5f, 0.05f, 0.5f), Hex(0xFFC93C));
    // The 90 degrees about x stand each coin on its edge; the second angle gives 0, 30 and 60
    // degrees, so the three are seen from different sides.
    coin->GetGameObject().GetTransform().SetEulerAngles(Vec3(90, 30 * i, 0));
    coin->GetMaterial().emission = Vec3(0.12f, 0.09f, 0.0f);
  }
  GameObject* sign = engine->CreateObject("Sign");
  // The sign isn't a child of the first house but repeats its 15 degree turn, so moving or turning
  // that house means adjusting this as well.
  sign->GetTransform().SetPosition(Vec3(-7, 3.9f, 5.9f));
  sign->GetTransform().SetEulerAngles(Vec3(0, 15, 0));
  auto* text = sign->AddComponent<TextMesh>();
  text->text = "BAKERY";
  text->characterSize = 0.06f;
  text->color = Hex(0x3A3F58);

  // The frames give the fountain time to fill with drops. Only the last one is saved, so the HUD
  // is submitted just before it.
  for (int frame = 0; frame < 20; ++frame) {
    if (frame == 19) {
      Draw2DItem panel;
      // Boxes count y from the bottom: 360 - 16 - 44 = 300 leaves a 16 px margin at the top.
      panel.box = {16, 360 - 16 - 44, 150, 44};
      panel.color = Hex(0xFFF8EC);
      panel.radius = 14;
      engine->GetService<Draw2D>().Submit(panel);
      Draw2DItem coinIcon;
      // At y = 308 and 28 high, the icon has 8 px of the 44 px panel above and below it. A radius
      // of half its side makes it a circle, as with the button.
      coinIcon.box = {26, 360 - 16 - 36, 28, 28};
      coinIcon.color = Hex(0xFFC93C);
      coinIcon.radius = 14;
      engine->GetService<Draw2D>().Submit(coinIcon);
      Draw2DItem button;
      button.box = {640 - 16 - 64, 16, 64, 64};
      button.color = Hex(0xFF8A3D);
      button.radius = 32;
      engine->GetService<Draw2D>().Submit(button);
    }
    engine->Frame();
  }
  std::string error;
  ASSERT_TRUE(render->SaveScreenshot("render_look.png", error)) << error;
  Picture frame;
  ASSERT_TRUE(render->ReadFrame(frame, error));
  // Nothing pure black or pure white anywhere.
  int extremes = 0;
  for (size_t i = 0; i < frame.rgba.size(); i += 4) {
    int sum = frame.rgba[i] + frame.rgba[i + 1] + frame.rgba[i + 2];
    // Three bytes add up to at most 765, so this counts pixels averaging below 5 or above 250. The
    // HUD panel's cream, 255 + 248 + 236 = 739, stays just under the limit.
    if (sum < 15 || sum > 750) ++extremes;
  }
  // Integer division makes the limit 230400 / 500 = 460 pixels, so a few highlights or dark specks
  // are allowed.
  EXPECT_LT(extremes, frame.width * frame.height / 500);
}

}  // namespace
}  // namespace pt
