// A configuration image is outside input (a file, or the panel's memory): whatever its bytes, the
// parse (and the rule load within it) must stay inside its tables, and what it takes must build.
//
// An input of a whole image's size is taken as it stands. A shorter one is a list of changes to
// a sound image (an offset in the configuration bytes and a new value, three bytes each), so
// that the fuzzer also reaches the rows and frames that only a believable image gets to.
#include "Auto.h"
#include "ConfigImage.h"
#include "Data.h"
#include "NetNodes.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

Image SoundImage()
{
    Data::Init();
    for (int type : {1, 12, 7, 14, 13, 15, 17, 5, 23})
        AddNode(static_cast<std::uint8_t>(type));
    const struct {
        std::uint16_t act, exe;
        std::uint8_t exeType, command;
    } rules[] = {{0, 16, 7, 3}, {1, 17, 14, 12}, {2, 18, 13, 18}, {3, 19, 15, 9}, {4, 20, 17, 3}, {5, 21, 5, 2}};
    for (const auto& r : rules) {
        AddAutoRow();
        const int row = Data::AutoRow;
        Data::AutoAct[row] = AutoRecord{r.act, {}, 0, 2, 0, 2};
        FindZoneById(r.exe);
        Data::AutoExe[row] = AutoRecord{r.exe, {}, r.exeType, 3, Data::Nodes[Data::FoundNode].Address, r.command};
    }
    BuildConfigImage();
    return Data::ConfigImage;
}

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Image sound = SoundImage();
    auto image = std::make_unique<Image>(sound);
    if (size >= image->size()) {
        std::copy_n(data, image->size(), image->begin());
    } else {
        for (std::size_t i = 0; i + 3 <= size; i += 3)
            (*image)[(data[i] << 8 | data[i + 1]) % 12902] = data[i + 2];
    }
    if (ParseConfigImage(*image).verdict != ParseResult::Verdict::Taken)
        return 0;
    Check(Data::NodeCount <= Data::MaxNodes && Data::AutoCount <= Data::MaxRules);
    const int zones = ZonesBefore(Data::NodeCount);
    for (int i = 0; i < Data::AutoCount; ++i)
        Check(Data::AutoAct[i].ZoneId < zones);
    BuildConfigImage();
    return 0;
}
