/*
 * Builds a shooting range with a canvas on top and prints how fast it is presented, set against an
 * empty present. One frame() sets the scene up; after that the backend is driven directly, first
 * for the whole scene, then split into draw and finish time, then at several sizes and with parts
 * hidden. The figures are printed, not asserted.
 */
#include <chrono>
#include <cstdio>
#include "scenes/Meshes.h"
#include "platform/World.h"
#include "scenes/Ui.h"
#include "tests/windowed/windowed_fixture.h"
using namespace fh; using namespace wintest;
TEST_F(WindowedTest, Perf) {
  backend().resize(1280,720);
  scene([](SceneBuilder& b){
    auto& cam = b.create("Cam"); cam.transform().setLocalPosition({0,1.6f,-1}); cam.transform().setLocalEulerAngles({4,0,0}); cam.addComponent<Camera>().fieldOfView=40;
    auto& sun = b.create("Sun"); sun.transform().setLocalEulerAngles({50,-30,0}); sun.addComponent<Light>();
    auto& range = b.create("Range");
    meshes::part(range,"Ground",Mesh::plane(60,80),meshes::kGrass,{0,0,30});
    meshes::part(range,"Lane",Mesh::plane(7,22),meshes::kSand,{0,0.01f,11});
    meshes::part(range,"Berm",Mesh::box({60,6,3}),{0.45f,0.38f,0.28f,1},{0,3,24});
    meshes::part(range,"Backstop",Mesh::box({14,4,0.3f}),meshes::kDarkWood,{0,2,22});
    for (int s : {-1,1}) { meshes::part(range,"Side",Mesh::box({0.4f,2.5f,34}),meshes::kStone,{s*8.f,1.25f,13});
      // Six trees a side, mirrored by s: x alternates between 11 and 13.5, and z runs from 2 to
      // 29.5 in steps of 5.5.
      for (int i=0;i<6;i++){ auto& t=meshes::tree(range,4.5f+(i%3)*1.2f); t.transform().setLocalPosition({s*(11.f+(i%2)*2.5f),0,2.f+5.5f*i}); } }
    // Tables stand at z 6, 11 and 16, each with three targets at x -2, 0 and 2; the row picks the
    // kind of target.
    for (int r=0;r<3;r++){ auto& t=meshes::table(range,6); t.transform().setLocalPosition({0,0,6.f+r*5});
      for(int c=0;c<3;c++){ GameObject& tg = (r==0?meshes::watermelon(range): r==1? meshes::chalk(range): meshes::fireStick(range)); tg.transform().setLocalPosition({-2.f+2*c, meshes::kTableHeight, 6.f+r*5}); } }
    auto& gunRoot = b.create("Gun"); gunRoot.transform().setLocalPosition({0.2f,1.45f,-0.5f}); meshes::gun(gunRoot);
    auto& c = b.create("Canvas"); ui::canvas(c,0);
    for (int i=0;i<6;i++) ui::button(c,"B","FIRE",ui::kBottomRight,{-200.f-i*10,200},{170,170});
    ui::label(c,"Score","Player 1200  AI 900",ui::kTop,{0,-60},{900,80},48);
    ui::label(c,"Timer","00:42",ui::kTop,{0,-140},{400,80},48);
    ui::image(c,"Clock",{0.2f,0.8f,0.2f,1},ui::kTopLeft,{300,-60},{400,30}).fillMethod=Image::FillMethod::Horizontal;
    ui::image(c,"Cross",{1,1,1,1},ui::kCentre,{0,0},{8,40});
    ui::image(c,"Cross2",{1,1,1,1},ui::kCentre,{0,0},{40,8});
  });
  frame();
  int calls = backend().drawCalls();
  // Twenty warm-up presents stay outside the clock. The clock is read once per batch of 20, so n
  // is a multiple of 20 and el is at least two seconds.
  auto run=[&](bool empty){ for(int i=0;i<20;i++){ if(empty) backend().presentEmpty(); else backend().present(); } backend().finish();
    auto t0=std::chrono::steady_clock::now(); int n=0; double el=0;
    do { for(int i=0;i<20;i++){ if(empty) backend().presentEmpty(); else backend().present(); backend().finish(); n++; }
      el=std::chrono::duration<double>(std::chrono::steady_clock::now()-t0).count(); } while(el<2);
    return n/el; };
  double d=run(false), e=run(true);
  printf("draw calls %d  duel %.0f fps  empty %.0f fps ratio %.3f\n", calls, d, e, d/e);
  { double td=0, tf=0; for(int i=0;i<100;i++){ auto a=std::chrono::steady_clock::now(); backend().draw(); auto b2=std::chrono::steady_clock::now(); backend().finish(); auto c2=std::chrono::steady_clock::now(); backend().presentEmpty();
      td+=std::chrono::duration<double>(b2-a).count(); tf+=std::chrono::duration<double>(c2-b2).count(); }
    // The sums are seconds over 100 rounds, so the mean in milliseconds is sum / 100 * 1000, or
    // sum * 10: 0.25 s in total prints as 2.5 ms.
    printf("draw cpu %.3f ms finish %.3f ms\n", td*10, tf*10); }
  for (int k : {1,2,4,6}) { backend().resize(320*k,180*k); printf("%dx%d: %.0f fps (empty %.0f)\n", 320*k,180*k, run(false), run(true)); }
  // Back to the first size, so the figures with parts hidden compare with the full scene above.
  backend().resize(1280,720);
  GameObject* canvas=nullptr; GameObject* range=nullptr;
  // Looked up by the names given at creation; renaming either root there would leave a null
  // pointer here.
  for (auto& r: engine->world().roots()) { if (r->name=="Canvas") canvas=r.get(); if (r->name=="Range") range=r.get(); }
  canvas->setActive(false); printf("no ui %.0f\n", run(false));
  canvas->setActive(true); range->setActive(false); printf("no range %.0f\n", run(false));
  canvas->setActive(false); printf("neither %.0f\n", run(false));
  backend().resize(640,360); canvas->setActive(true); range->setActive(true); printf("640x360 all %.0f empty %.0f\n", run(false), run(true));
  backend().saveScreenshot("/tmp/wtest/perf.png");
}
