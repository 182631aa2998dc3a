// A list of 1,000 image items scrolled to a new place every frame: the
// list's update (scroll controls, every item, the layout that follows the
// slider) and its drawing through the renderer to the recording device.
// Reports items per second (each frame handles every item once).

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "gfx/texturesregistry.h"
#include "engine/xml/memfiles.h"
#include "gfx/drawables_fixture.h"
#include "gfx/gfx_fixture.h"
#include "gui/image.h"
#include "gui/list.h"
#include "gui/slider.h"
#include "platform/gpu_recording.h"

namespace {

// This is the number of items added to the list. It also multiplies the frame count in the items
// counter.
constexpr std::int32_t kItems = 1000;

const char* const kList = R"(<root><list position="40 40" extents="600 64" item_offset="50">
  <slider><bg texture="ui.raw" rect="0,0,64,8" position="0 72"/>
    <button position="0 80" length="600"><out texture="ui.raw" rect="0,0,16,16" hotspot="8 8" position="0 80"/></button></slider>
  <selected_item texture="ui.raw" rect="0,0,48,56" position="-4 -4"/>
</list>
<item texture="ui.raw" rect="16,0,40,48" position="5 8"/></root>)";

void BM_ListScrolledEveryFrame(benchmark::State& state)
{
    const std::unique_ptr<Platform::gpu::iRecordingDevice> device = Platform::gpu::createRecordingDevice(800, 600);
    cRendererScope scope(device.get(), 800, 600, 4096);
    test::cMemFileManager files;
    // A 64 x 64 two-colour checker is stored in memory under the name every node in kList refers
    // to, so the list's textures load from it.
    files.add("ui.raw", rawImage(64, 64, [](int x, int y) { return (x + y) % 2 != 0 ? 0xFFFF8000u : 0xFF2040FFu; }));
    {
        Engine::cResourceManager resources;
        Engine::registerTextureKind(resources);
        cTestTextureCreator creator(*device);
        const Engine::cXML doc(kList, std::string(kList).size());
        Engine::iXML* node = nullptr;
        Engine::iXML* item = nullptr;
        // getChild fills the node pointers from kList, which holds both a list and an item
        // element.
        doc.getChild("list", node);
        doc.getChild("item", item);
        guiList list(1, *node);
        for (std::int32_t i = 0; i < kItems; ++i)
            list.addItem(new guiImage(10 + i, *item));
        list.setSelectedIndex(kItems / 2);
        guiSlider& slider = list.getSlider();
        // The slider's maximum is read after the list is built, once for the whole run.
        const float range = slider.getMax();
        float scroll = 0.0f;
        for (auto _ : state) {
            // The scroll advances by 0.37 each frame and wraps into the slider's range. With a
            // range of 10, for example, 9.9 becomes 10.27 and wraps to 0.27.
            scroll = std::fmod(scroll + 0.37f, range);
            slider.setValue(scroll);
            list.update(1.0f / 60.0f);
            list.render();
            // Flushing each frame sends the batched drawing to the device inside the timing.
            // Clearing the recorded calls keeps the record from growing across iterations.
            scope.renderer->flush();
            device->clearCalls();
        }
        benchmark::DoNotOptimize(list.getScroll());
        // Each frame handles all 1,000 items. For example, 500 frames in one second report 500,000
        // items per second.
        state.counters["items"] = benchmark::Counter(static_cast<double>(state.iterations()) * kItems, benchmark::Counter::kIsRate);
    }
    TexturesRegistry::destroyInstance();
}

} // namespace

BENCHMARK(BM_ListScrolledEveryFrame)->Unit(benchmark::kMicrosecond);
