#pragma once

#include <QString>

#include <exception>
#include <source_location>
#include <string>

// A failure inside a procedure: what the error frame at the procedure's end
// hands to the error handler. Carries the error number, its description and
// the source line where it was raised.
class cFailure : public std::exception {
public:
    cFailure(long number, QString description,
             std::source_location where = std::source_location::current())
        : mNumber(number), mDescription(std::move(description)), mLine(int(where.line())),
          mWhat(mDescription.toStdString()) {}

    long number() const { return mNumber; }
    const QString& description() const { return mDescription; }
    int line() const { return mLine; }
    const char* what() const noexcept override { return mWhat.c_str(); }

private:
    long mNumber;
    QString mDescription;
    int mLine;
    std::string mWhat;
};

// Error numbers the component raises itself; outside failures keep their own.
namespace errNo {
constexpr long General = 5;               // invalid procedure call or argument
constexpr long FileNotFound = 53;
constexpr long PermissionDenied = 70;
constexpr long PathNotFound = 76;
constexpr long InvalidUseOfNull = 94;
constexpr long KeyAlreadyInCollection = 457;
constexpr long ObjectRequired = 424;
constexpr long CannotCreateObject = 429;
constexpr long Database = 3000;           // database engine failures
constexpr long WordProcessor = 5000;      // word-processor failures
} // namespace errNo

[[noreturn]] inline void raiseFailure(long number, const QString& description,
                                      std::source_location where = std::source_location::current())
{
    throw cFailure(number, description, where);
}
