#pragma once
#include <QStringList>

class ImageComboBox;

// What any form may ask of the main window. A pointer obtained here does not own the window.
class IMainFunction {
public:
    virtual ~IMainFunction() = default;
    virtual void RefreshAssetList() = 0;
    virtual void FirstAsset() = 0;
    virtual void LastAsset() = 0;
    virtual void PriorAsset() = 0;
    virtual void NextAsset() = 0;
    virtual int CurrentAssetID() = 0;
    virtual bool FillFieldCombo(ImageComboBox* Combo) = 0;
    virtual void GetSelectedAssetIDs(QStringList& List) = 0;
    virtual void RebuildTree() = 0;
};

// The application's main window as IMainFunction; null before the main window exists.
IMainFunction* GetMainFunction();
// Registers the main window (the one window that implements IMainFunction).
void SetMainFunction(IMainFunction* mainWindow);

// A form that can reload the list it shows.
class IRefreshList {
public:
    virtual ~IRefreshList() = default;
    virtual void RefreshList() = 0;
};

// Set while the dictionary form is open.
extern IRefreshList* ActiveRefreshList;
