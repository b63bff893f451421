#include "data/dataowner.h"

namespace pavrel {

DataOwner::DataOwner() : m_signal(std::make_unique<OwnerSignal>())
{
}

DataOwner::DataOwner(const DataOwner& /*other*/) : m_signal(std::make_unique<OwnerSignal>())
{
}

// The listeners stay with the object they listen to; they hear that its data were replaced.
DataOwner& DataOwner::operator=(const DataOwner& /*other*/)
{
    touch();
    return *this;
}

DataOwner::~DataOwner() = default;

void DataOwner::touch()
{
    if (m_signal->m_pending)
        return;
    m_signal->m_pending = true;
    OwnerSignal* signal = m_signal.get();
    QMetaObject::invokeMethod(
        signal,
        [signal] {
            signal->m_pending = false;
            emit signal->changed();
        },
        Qt::QueuedConnection);
}

} // namespace pavrel
