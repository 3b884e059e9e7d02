// One replaceable service object per process (the message box sink, the document
// opener): the platform layer installs the real one, tests install their own, and a
// default that never blocks serves until then.
#pragma once

#include <memory>
#include <utility>

template <class Service, class Default> class ProcessService {
public:
    // Installs service; null installs a fresh default. Returns the one it replaces.
    static std::shared_ptr<Service> Install(std::shared_ptr<Service> service)
    {
        std::shared_ptr<Service>& slot = Slot();
        std::shared_ptr<Service> previous = std::move(slot);
        slot = service ? std::move(service) : std::make_shared<Default>();
        return previous;
    }

    static Service& Current() { return *Slot(); }

private:
    static std::shared_ptr<Service>& Slot()
    {
        static std::shared_ptr<Service> slot = std::make_shared<Default>();
        return slot;
    }
};
