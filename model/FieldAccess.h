/*
 * Reads and writes bit fields that lie within one byte of the image, and generates the flag
 * accessors on top of them. Each macro asks its field descriptor for a BitRef (offset, mask,
 * shift) from an id, from a port and id, or from nothing, and passes it to FieldValue or
 * SetFieldValue. The macros check no ids themselves: they rely on ref() and on offsets past the
 * image reading as 0 and storing nothing.
 */
#pragma once
// Reading and writing the fields of model/LabelFields.h, and the macros that
// define the Get/Set/Clear families declared in ConfigImage.h. Only the
// model's own .cpp files include this.
#include "model/ConfigImage.h"
#include "model/LabelFields.h"

namespace model {

// With mask 0x0C and shift 2, a byte of 0x2B gives 0x08 and then 2.
inline int FieldValue(const CConfigImage& image, BitRef r) {
    return (image.Byte(r.offset) & r.mask) >> r.shift;
}

// Bits outside the mask survive and value is cut to the field: storing 5 in 0x2B with mask 0x0C
// and shift 2 keeps 0x23, puts 0x04 and leaves 0x27.
inline void SetFieldValue(CConfigImage& image, BitRef r, int value) {
    if (r.offset >= kImageSize) return;
    const auto kept = static_cast<std::uint8_t>(image.Byte(r.offset) & ~r.mask);
    const auto put = static_cast<std::uint8_t>((static_cast<unsigned>(value) << r.shift) & r.mask);
    image.SetByte(r.offset, static_cast<std::uint8_t>(kept | put));
}

}  // namespace model

#define ORVEDIT_DEFINE_ID_FLAGS(Name, F)                                                        \
    int CConfigImage::Get##Name(int id) const { return model::FieldValue(*this, (F).ref(id)); } \
    void CConfigImage::Set##Name(int id) { model::SetFieldValue(*this, (F).ref(id), 1); }        \
    void CConfigImage::Clear##Name(int id) { model::SetFieldValue(*this, (F).ref(id), 0); }      \
    void CConfigImage::Set##Name(int id, bool on) { model::SetFieldValue(*this, (F).ref(id), on ? 1 : 0); }

#define ORVEDIT_DEFINE_RELATION_FLAGS(Name, F)                                                   \
    int CConfigImage::Get##Name(int port, int id) const {                                       \
        return model::FieldValue(*this, (F).ref(port, id));                                     \
    }                                                                                            \
    void CConfigImage::Set##Name(int port, int id) { model::SetFieldValue(*this, (F).ref(port, id), 1); } \
    void CConfigImage::Clear##Name(int port, int id) { model::SetFieldValue(*this, (F).ref(port, id), 0); } \
    void CConfigImage::Set##Name(int port, int id, bool on) {                                    \
        model::SetFieldValue(*this, (F).ref(port, id), on ? 1 : 0);                              \
    }

#define ORVEDIT_DEFINE_SYSTEM_FLAGS(Name, F)                                                 \
    int CConfigImage::Get##Name() const { return model::FieldValue(*this, (F).ref()); }     \
    void CConfigImage::Set##Name() { model::SetFieldValue(*this, (F).ref(), 1); }            \
    void CConfigImage::Clear##Name() { model::SetFieldValue(*this, (F).ref(), 0); }          \
    void CConfigImage::Set##Name(bool on) { model::SetFieldValue(*this, (F).ref(), on ? 1 : 0); }
