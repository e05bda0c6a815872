#pragma once

#include <QFile>

namespace testing_support {

// What this process has written so far, by the kernel's count: what a step wrote is the
// difference of two counts around it. -1 when the kernel does not say.
inline long long BytesWrittenByThisProcess() {
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("wchar:")) return line.mid(6).trimmed().toLongLong();
    return -1;
}

}  // namespace testing_support
