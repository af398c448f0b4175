#pragma once
// Runs what the event loop has pending: queued calls (the re-layout chains a
// resize or a page change starts) and the deletes deferred until then.
#include <QCoreApplication>
#include <QEvent>

namespace testsupport {

inline void Settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace testsupport
