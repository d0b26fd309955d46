/*
 * Prints how many presents per second the backend reaches as a scene grows: an empty present, a
 * scene with everything inactive, the camera alone, then 1, 10, 50 and 200 boxes. The scene is
 * built once and later steps only toggle root objects.
 */
#include <chrono>
#include <cstdio>
#include "platform/World.h"
#include "tests/windowed/windowed_fixture.h"
using namespace fh; using namespace wintest;
// Ten untimed rounds come first, then batches of ten until a second has passed; finish() follows
// each present, so its time is counted too.
static double rate(bool empty){ auto& b=backend(); for(int i=0;i<10;i++){ empty? b.presentEmpty(): b.present(); b.finish(); }
  auto t0=std::chrono::steady_clock::now(); int n=0; double el=0;
  do { for(int i=0;i<10;i++){ empty? b.presentEmpty(): b.present(); b.finish(); n++; } el=std::chrono::duration<double>(std::chrono::steady_clock::now()-t0).count(); } while(el<1);
  return n/el; }
TEST_F(WindowedTest, Perf2) {
  backend().resize(1280,720);
  int boxes=0; bool cam=false;
  scene([&](SceneBuilder& b){ for(int i=0;i<200;i++){ auto& o=b.create("Box"); o.setActive(false); o.transform().setLocalPosition({float(i%20)-10,float(i/20)*0.5f,10}); auto& m=o.addComponent<MeshRenderer>(); m.mesh=Mesh::box({0.3f,0.3f,0.3f}); }
    auto& c=b.create("Cam"); c.addComponent<Camera>(); c.setActive(false); });
  frame();
  auto& roots = engine->world().roots();
  printf("empty %.0f\n", rate(true));
  printf("nothing %.0f\n", rate(false));
  // Needs the camera to be created last, which also leaves indices 0 to 199 for the boxes below.
  roots.back()->setActive(true);
  printf("sky only %.0f\n", rate(false));
  for (int n : {1, 10, 50, 200}) { for (int i=0;i<200;i++) roots[i]->setActive(i<n); int act=0; for(auto& r: roots) act+= r->activeSelf(); printf("%d boxes %.0f (calls %d) roots %zu active %d\n", n, rate(false), backend().drawCalls(), roots.size(), act); }
  (void)boxes; (void)cam;
}
