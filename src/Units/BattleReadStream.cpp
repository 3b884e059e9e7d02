// The shared stream of a battle file's read.
#include "BattleReadStream.h"

#include <locale>

BattleReadStream::BattleReadStream(std::istream& caller, const std::string& fileName) : _caller(caller)
{
    // A caller that is already line-fed is shared, and _ownBuffer stays null, which is what
    // Outermost() tests.
    if (LineStreamBuffer* shared = LineStreamBuffer::Of(caller)) {
        _in = &caller;
        _buffer = shared;
        return;
    }
    _ownBuffer = std::make_unique<LineStreamBuffer>(caller, fileName);
    _ownStream = std::make_unique<std::istream>(_ownBuffer.get());
    _ownStream->imbue(std::locale::classic());
    if (!caller.good())
        _ownStream->setstate(std::ios::failbit);
    _in = _ownStream.get();
    _buffer = _ownBuffer.get();
}

void BattleReadStream::HandBack(bool read)
{
    if (!Outermost())
        return;
    const std::ios::iostate state = _in->rdstate();
    // A good read can leave failbit behind when its last extraction runs out of text, so only
    // eofbit and badbit pass on; a refused read adds failbit.
    _caller.setstate(read ? state & (std::ios::eofbit | std::ios::badbit) : state | std::ios::failbit);
}
