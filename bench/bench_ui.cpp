// Cost of the UI per frame on a shop-sized screen: layout of every canvas, one pointer
// raycast, building what the overlay pass draws (text included), and a whole headless frame
// with the pointer routed.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilders.h"
#include "engine/ui/UISystem.h"

using namespace engine;

namespace {

// A scroll view holding a grid of `cards` cards (image, padlock, label, button each), a HUD
// with a few buttons and labels, and a full-screen play area behind it all.
void BuildShop(int cards) {
  World::Get().Reset();
  Screen::width = 540;
  Screen::height = 960;
  RectTransform* canvas = ui::CreateCanvas("Canvas", {1080, 1920});
  Image* area = ui::CreateImage("PlayArea", canvas, {0, 0}, Color::Clear());
  area->rectTransform()->SetAnchors({0, 0}, {1, 1});
  for (int i = 0; i < 4; ++i) ui::CreateButton("Hud" + std::to_string(i), canvas, "Button", {200, 80});
  ScrollRect* scroll = ui::CreateScrollView("Shop", canvas, {1000, 1400});
  RectTransform* content = scroll->content;
  auto* grid = content->sceneObject()->AddComponent<GridLayoutGroup>();
  grid->cellSize = {300, 360};
  grid->spacing = {20, 20};
  grid->fitContent = true;
  for (int i = 0; i < cards; ++i) {
    Button* card = ui::CreateButton("Card" + std::to_string(i), content, "LVL " + std::to_string(i * 3), {300, 360});
    Image* lock = ui::CreateImage("Lock", card->transform(), {80, 80}, Color(0.2f, 0.2f, 0.2f));
    lock->raycastTarget = false;
  }
  Canvas::ForceUpdateCanvases();
}

void BM_LayoutPass(benchmark::State& state) {
  BuildShop(static_cast<int>(state.range(0)));
  for (auto _ : state) Canvas::ForceUpdateCanvases();
  state.SetItemsProcessed(state.iterations() * state.range(0));
  World::Get().Reset();
}
BENCHMARK(BM_LayoutPass)->Arg(30)->Arg(120);

void BM_Raycast(benchmark::State& state) {
  BuildShop(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(EventSystem::Get().Raycast({270, 480}));
  World::Get().Reset();
}
BENCHMARK(BM_Raycast)->Arg(30)->Arg(120);

void BM_BuildDrawList(benchmark::State& state) {
  BuildShop(static_cast<int>(state.range(0)));
  UIDrawList list;
  for (auto _ : state) {
    BuildUIDrawList(list);
    benchmark::DoNotOptimize(list.vertices().data());
  }
  state.counters["triangles"] = static_cast<double>(list.triangleCount());
  World::Get().Reset();
}
BENCHMARK(BM_BuildDrawList)->Arg(30)->Arg(120);

void BM_HeadlessFrame(benchmark::State& state) {
  BuildShop(static_cast<int>(state.range(0)));
  for (auto _ : state) World::Get().Frame(1.0f / 60);
  World::Get().Reset();
}
BENCHMARK(BM_HeadlessFrame)->Arg(30)->Arg(120);

}  // namespace

BENCHMARK_MAIN();
