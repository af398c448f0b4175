#pragma once
// Which bytes of the working image an editor page shows and which it writes.
// The two sheets keep one table each beside their marking tables: a page
// that writes bytes another page shows must mark that page stale, or the
// other page goes on showing (and, on its next click, storing) old values.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/ImageLayout.h"

// For tables whose elements are ports: which ports a page deals with. A
// station's and an interface's settings, keys and relations share bytes
// but no page shows one kind's while writing the other's.
enum class PortKind : std::uint8_t { Any, Station, Interface };

// Bytes lo..hi-1 of every element firstElement..lastElement of a table
// region (of the region itself when it is no table), the given bits of
// each.
struct ImageArea {
    model::Region region;
    std::size_t lo = 0;
    std::size_t hi = 0;  // 0: to the end of the element (or region)
    std::uint8_t bits = 0xFF;
    PortKind ports = PortKind::Any;
    std::size_t firstElement = 1;
    std::size_t lastElement = 0;  // 0: to the last element

    std::size_t End() const {
        if (hi) return hi;
        return region.elementSize ? region.elementSize : region.size;
    }
    std::size_t LastElement() const { return lastElement ? lastElement : region.count; }
};

inline bool Overlaps(const ImageArea& a, const ImageArea& b) {
    if (a.region.first != b.region.first) return false;
    if (!(a.bits & b.bits)) return false;
    if (a.lo >= b.End() || b.lo >= a.End()) return false;
    if (a.region.elementSize) {
        if (a.firstElement > b.LastElement() || b.firstElement > a.LastElement()) return false;
        if (a.ports != PortKind::Any && b.ports != PortKind::Any && a.ports != b.ports) return false;
    }
    return true;
}

struct PageImageUse {
    std::vector<ImageArea> shows;
    std::vector<ImageArea> writes;
};

// ---- shorthands for the sheets' tables ---------------------------------------------

// The region as a whole.
inline ImageArea Whole(const model::Region& region) { return ImageArea{region}; }

// Bytes lo..hi-1 of the 30-byte settings of every port of a kind.
inline ImageArea PortSettingBytes(std::size_t lo, std::size_t hi, PortKind ports, std::uint8_t bits = 0xFF) {
    return ImageArea{model::layout::PortSettings, lo, hi, bits, ports};
}

// Relation bytes of source ports of a kind towards label ids first..last.
inline ImageArea RelationBytes(int first, int last, PortKind ports, std::uint8_t bits = 0xFF) {
    return ImageArea{model::layout::PortLabelRelation, std::size_t(first - 1), std::size_t(last), bits, ports};
}

// Global label option bits of label ids first..last.
inline ImageArea LabelOptionBits(std::uint8_t bits, int first = 1, int last = model::kMaxLabelId) {
    return ImageArea{model::layout::GlobalLabelOptions, 0, 0, bits, PortKind::Any, std::size_t(first),
                     std::size_t(last)};
}

// Bytes of the system block (offsets within it).
inline ImageArea SystemBlockBytes(std::size_t lo, std::size_t hi) {
    return ImageArea{model::layout::SystemBlock, lo, hi};
}

// Bytes lo..hi-1 of each of the four fixed-group planes (byte 0 holds the
// page overrides, bytes 1-200 the members).
inline std::vector<ImageArea> FixedGroupPlaneBytes(std::size_t lo, std::size_t hi) {
    std::vector<ImageArea> areas;
    for (std::size_t plane = 0; plane < 4; ++plane)
        areas.push_back(ImageArea{model::layout::FixedGroupMembers, plane * model::layout::FixedGroupPlaneSize + lo,
                                  plane * model::layout::FixedGroupPlaneSize + hi});
    return areas;
}

// What almost every page lists: the labels' kinds, texts and descriptions.
inline std::vector<ImageArea> LabelListAreas() {
    namespace ly = model::layout;
    return {Whole(ly::LabelKinds), Whole(ly::TalkLabels), Whole(ly::ListenLabels), Whole(ly::LabelDescriptions)};
}

inline std::vector<ImageArea> Join(std::vector<ImageArea> a, const std::vector<ImageArea>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
