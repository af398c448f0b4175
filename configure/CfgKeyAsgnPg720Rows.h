#pragma once
// Which labels the Key Assignments list offers: for choosing a station, and
// for the keys of the station being edited, in this frame or a linked one.
// Plain rules on the image, kept apart from the page.
#include <vector>

class CConfigImage;
class CLinkedFrameDirectory;

namespace keyasgn {

// The label classes of the filter's radio button 0-5 (stations, interfaces,
// party lines, fixed groups, controls, all); an index out of range counts as
// the nearest button.
int ClassesOfFilter(int classIndex);
// The listed labels of the classes that are not hidden both ways. While a
// station's keys are edited, labels it hides both ways are left out too,
// except its own row, which keeps it chosen.
std::vector<int> LocalLabelIds(const CConfigImage& image, int classes, bool editing, int station);
// The defined labels of the classes in linked frame 1-4, as remote ids.
std::vector<int> RemoteLabelIds(const CLinkedFrameDirectory& frames, int frame, int classes);

}  // namespace keyasgn
