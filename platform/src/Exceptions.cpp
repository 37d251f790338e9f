/*
 * Turns the exception in flight, and its message, into text for the user.
 */
#include "platform/Exceptions.h"

#include <new>

namespace platform {

std::string CurrentExceptionMessage()
{
    try {
        // Rethrowing lets the handlers sort by type; Exception must precede std::exception, its
        // base.
        throw;
    } catch (const Exception& error) {
        return error.Message();
    } catch (const std::bad_alloc&) {
        return "Out of memory";
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "Unknown exception";
    }
}

std::string MessageWithPeriod(std::string_view message)
{
    std::string text(message);
    // Unsigned, so that bytes from 0x80 up also get the period.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text.push_back('.');
    return text;
}

}  // namespace platform
