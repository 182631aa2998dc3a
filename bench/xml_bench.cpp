// Parsing a large generated XML file through the document tree and through
// bare expat callbacks; the Ratio benchmark times both in turn and reports
// tree time over expat time (aim: at most 1.15). It counts the thread's CPU
// time, so that other programs on a loaded machine do not sway the ratio.
#include <benchmark/benchmark.h>
#include <expat.h>

#include <ctime>
#include <string>

#include "xmldocument.h"

namespace {

// Builds the text once, on the first call, and hands every benchmark the same string: 20,000 unit
// elements, each with four attributes, an hp element, two path elements and a name.
const std::string& largeXml()
{
    static const std::string text = [] {
        std::string s = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<level name=\"bench\">\n";
        for (int i = 0; i < 20000; ++i) {
            const std::string n = std::to_string(i);
            s += "  <unit id=\"" + n + "\" type=\"tank\" speed=\"1.5\" pos=\"" + n + ",7\">\n";
            s += "    <hp>" + n + "</hp>\n    <path point=\"1,2\"/><path point=\"3,4\"/>\n";
            // The name holds bytes outside ASCII, matching the declared utf-8 encoding, so both
            // parsers also handle multi-byte text.
            s += "    <name>Unit n\xC3\xBAmero " + n + "</name>\n  </unit>\n";
        }
        return s + "</level>\n";
    }();
    return text;
}

struct Counts {
    size_t elements = 0;
    size_t attributes = 0;
    size_t text = 0;
};

void XMLCALL onStart(void* user, const XML_Char*, const XML_Char** attributes)
{
    auto* counts = static_cast<Counts*>(user);
    ++counts->elements;
    // Expat passes attributes as a null-terminated array of name and value pairs, so stepping by
    // two counts each attribute once.
    for (const XML_Char** a = attributes; *a != nullptr; a += 2)
        ++counts->attributes;
}

void XMLCALL onEnd(void*, const XML_Char*) {}

// One run of text may arrive in several pieces, so lengths are summed rather than pieces counted.
void XMLCALL onText(void* user, const XML_Char*, int length)
{
    static_cast<Counts*>(user)->text += static_cast<size_t>(length);
}

Counts parseBare(const std::string& text)
{
    Counts counts;
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &counts);
    XML_SetElementHandler(parser, onStart, onEnd);
    XML_SetCharacterDataHandler(parser, onText);
    // The whole text goes in one call marked final, so expat parses it start to end in one pass.
    XML_Parse(parser, text.data(), static_cast<int>(text.size()), XML_TRUE);
    XML_ParserFree(parser);
    return counts;
}

void BM_BareExpat(benchmark::State& state)
{
    const std::string& text = largeXml();
    for (auto _ : state)
        benchmark::DoNotOptimize(parseBare(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_XmlTree(benchmark::State& state)
{
    const std::string& text = largeXml();
    for (auto _ : state) {
        // Each iteration builds and then destroys a whole tree, so both are timed; the count keeps
        // the tree's work from being optimised away.
        Engine::cXML doc(text.data(), text.size());
        benchmark::DoNotOptimize(doc.getNamedCount());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// CPU time of the calling thread only, so time spent descheduled is not counted.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_TreeOverExpatRatio(benchmark::State& state)
{
    const std::string& text = largeXml();
    double tree = 0;
    double bare = 0;
    for (auto _ : state) {
        const double t0 = threadSeconds();
        benchmark::DoNotOptimize(parseBare(text));
        const double t1 = threadSeconds();
        {
            Engine::cXML doc(text.data(), text.size());
            benchmark::DoNotOptimize(doc.getNamedCount());
        }
        const double t2 = threadSeconds();
        bare += t1 - t0;
        tree += t2 - t1;
        // Each iteration reports both parses together, e.g. 40 ms bare plus 46 ms tree gives 86
        // ms, while the ratio counter uses the separate sums, here 46 / 40 = 1.15.
        state.SetIterationTime(t2 - t0);
    }
    // Reports 0 instead of dividing when no expat time was measured.
    state.counters["ratio"] = bare > 0 ? tree / bare : 0;
}

} // namespace

BENCHMARK(BM_BareExpat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeOverExpatRatio)->UseManualTime()->Unit(benchmark::kMillisecond);
