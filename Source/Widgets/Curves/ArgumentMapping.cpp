#include "Widgets/Curves/ArgumentMapping.h"

#include "Widgets/Curves/PixelMapping.h"

#include <algorithm>
#include <bit>
#include <mutex>

namespace Zephal::DataModel::GUIWidgets {

namespace {

bool SameSampling(const CArgumentSampling& a, const CArgumentSampling& b)
{
    return a.length == b.length && a.count == b.count &&
           std::bit_cast<std::uint32_t>(a.step) == std::bit_cast<std::uint32_t>(b.step) && a.bars == b.bars &&
           a.antiAlias == b.antiAlias;
}

// The argument runs as a single-precision running sum; the line's points (and the float bars) take
// the argument at the sum, the integer bars at the pixel the sum rounds to.
std::shared_ptr<CMappedArguments> Map(const Controls::IParamViewerConfig& config, const CArgumentSampling& sampling)
{
    auto mapped = std::make_shared<CMappedArguments>();
    const float k = 1.0f / float(sampling.length - 1);
    std::vector<float> positions;
    float a = 0.0f;
    if (!sampling.bars) {
        mapped->pixels.reserve(std::size_t(sampling.count));
        positions.reserve(std::size_t(sampling.count));
        for (std::int64_t i = 0; i < sampling.count; ++i, a += sampling.step) {
            mapped->pixels.push_back(a);
            positions.push_back(a * k);
        }
        mapped->endArgument = config.PositionToValue(1.0f);
        // The sum one step past the last point, less the step: short of the end, a closing segment.
        mapped->closing = a - sampling.step < float(sampling.length - 1);
    } else {
        for (std::int64_t i = 0; a < float(sampling.length) && i <= sampling.count; ++i, a += sampling.step) {
            mapped->pixels.push_back(a);
            positions.push_back((sampling.antiAlias ? a : float(RoundHalfUpKept(a))) * k);
        }
    }
    mapped->arguments.resize(positions.size());
    config.PositionsToValues(positions, mapped->arguments);
    return mapped;
}

// The mappings some drawer still holds, by what they were mapped for. Drawing is the GUI thread's,
// but windows of several hosts' threads may draw at once: the table is locked.
struct CSharedMapping
{
    Controls::CPositionMappingKey key;
    CArgumentSampling sampling;
    std::weak_ptr<const CMappedArguments> mapped;
};

class CSharedMappings
{
public:
    std::shared_ptr<const CMappedArguments> Find(const Controls::CPositionMappingKey& key,
                                                 const CArgumentSampling& sampling)
    {
        const std::lock_guard lock(m_Lock);
        for (const CSharedMapping& entry : m_Entries) {
            if (entry.key == key && SameSampling(entry.sampling, sampling)) {
                if (auto mapped = entry.mapped.lock())
                    return mapped;
            }
        }
        return nullptr;
    }

    // Keeps the mapping and lets go of those nobody holds any more.
    void Keep(const Controls::CPositionMappingKey& key, const CArgumentSampling& sampling,
              const std::shared_ptr<const CMappedArguments>& mapped)
    {
        const std::lock_guard lock(m_Lock);
        std::erase_if(m_Entries, [](const CSharedMapping& entry) { return entry.mapped.expired(); });
        m_Entries.push_back({key, sampling, mapped});
    }

private:
    std::mutex m_Lock;
    std::vector<CSharedMapping> m_Entries;
};

CSharedMappings& SharedMappings()
{
    static CSharedMappings mappings;
    return mappings;
}

}  // namespace

std::shared_ptr<const CMappedArguments> MapArguments(const Controls::IParamViewerConfig& config,
                                                     const CArgumentSampling& sampling)
{
    Controls::CPositionMappingKey key;
    if (!config.GetPositionMappingKey(key))
        return Map(config, sampling);
    CSharedMappings& shared = SharedMappings();
    if (auto mapped = shared.Find(key, sampling))
        return mapped;
    std::shared_ptr<const CMappedArguments> mapped = Map(config, sampling);
    shared.Keep(key, sampling, mapped);
    return mapped;
}

}  // namespace Zephal::DataModel::GUIWidgets
