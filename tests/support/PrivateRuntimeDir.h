#pragma once
// Qt wants a per-user runtime folder and warns at every start when the session names none (as
// on a build machine): the test programs make a private one for their run, removed at its end.
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <memory>

inline std::unique_ptr<QTemporaryDir> PrivateRuntimeDir()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return nullptr;
    auto dir = std::make_unique<QTemporaryDir>(); // made with the owner's rights alone, as Qt asks
    if (dir->isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir->path()));
    return dir;
}
