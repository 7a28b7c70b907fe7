#pragma once

#include <QString>

#include <stdexcept>

// Failures travel as exceptions up to the handler boundary (ErrorBox::guard),
// which shows them in the application's error box and lets the program go on.
class AppError : public std::runtime_error
{
public:
    explicit AppError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};

// The number text could not be converted to an integer.
class EConvertError : public AppError
{
public:
    using AppError::AppError;
};

// A file could not be created, emptied or opened for writing.
class EFCreateError : public AppError
{
public:
    using AppError::AppError;
};

// A file could not be opened or read, or holds what the list cannot.
class EFOpenError : public AppError
{
public:
    using AppError::AppError;
};

// Not every byte reached the file.
class EWriteError : public AppError
{
public:
    using AppError::AppError;
};

// The printer could not be found, opened, or is still busy.
class EPrinter : public AppError
{
public:
    using AppError::AppError;
};
