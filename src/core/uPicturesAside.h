#pragma once
#include <QString>

class Connection;

// The pictures folder "Images" moved aside into "BakDB" while 系统初始化 empties the register.
// Moving the folder and deleting the assets cannot be one step, so a record in "BakDB" names the
// folder from before the move until the deletion has ended either way. A start that finds the
// record left by an interrupted run makes the two agree again: assets still there get their
// pictures back, deleted assets leave the pictures where they were kept.
namespace PicturesAside {

// The record's file: "<program folder>/BakDB/SysInit.pending".
QString RecordPath(const QString& appPath);
// Writes the record naming `aside` before "Images" is moved there; throws on failure.
void Record(const QString& appPath, const QString& aside);
// Removes the record once assets and pictures agree.
void Forget(const QString& appPath);
// Moves `aside` back to "Images" (an empty "Images" made meanwhile gives way). Throws
// std::runtime_error naming the folder where the pictures are when it cannot.
void MoveBack(const QString& appPath, const QString& aside);
// At start: finishes what a recorded initialisation left, deciding only while it holds the
// database's write lock; when another program holds it, leaves everything as it is. Throws like MoveBack when the pictures
// cannot go back (the record then stays, so the next start tries again).
void Resume(Connection& connection, const QString& appPath);

}  // namespace PicturesAside
