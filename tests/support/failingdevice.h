#pragma once
// A write-only device in front of another that takes the first `failAfter` bytes and refuses
// every write after them, as a disk that fills up in the middle of a save.

#include <QIODevice>

#include <algorithm>

namespace pavrel {

class FailingDevice : public QIODevice
{
public:
    FailingDevice(QIODevice& inner, qint64 failAfter) : m_inner(inner), m_failAfter(failAfter)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    qint64 passed() const { return m_passed; }

protected:
    qint64 readData(char*, qint64) override { return -1; }

    qint64 writeData(const char* data, qint64 len) override
    {
        const qint64 room = m_failAfter - m_passed;
        if (room <= 0) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        const qint64 n = m_inner.write(data, std::min(len, room));
        if (n > 0)
            m_passed += n;
        return n;
    }

private:
    QIODevice& m_inner;
    qint64 m_failAfter;
    qint64 m_passed = 0;
};

} // namespace pavrel
