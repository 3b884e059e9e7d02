// The file selection: a new scenario or an old battle (by name or by date) with the
// mode to play it in, the files of that kind listed with the chosen file's title,
// turns, designer and description, and the deletion of an old battle.
#pragma once

#include "MultiPlayerMode.h"

#include <QDialog>

#include <string>

class QAbstractButton;
class QButtonGroup;
class QFileInfo;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class FileSelDialog : public QDialog {
    Q_OBJECT
public:
    // The controls by their numbers.
    enum Control : int {
        Delete = 113,
        Help = 9,
        StatusNew = 101,
        StatusByName = 102,
        StatusByDate = 103,
        ModeNormal = 104,
        ModeHost = 105,
        ModeCaller = 106,
        ModePbem = 107,
        ModeHotSeat = 108,
        Files = 109,
        Title = 110,
        Designer = 111,
        Description = 112,
        Turns = 114,
    };

    explicit FileSelDialog(QWidget* parent);
    ~FileSelDialog() override;

    bool IsNew() const { return _isNew; }
    MultiPlayerMode Mode() const { return _mode; }
    // The chosen file's name without its folder; empty for none.
    const std::string& FileName() const { return _fileName; }

    QAbstractButton* Button(int id) const;
    QListWidget* FileList() const { return _files; }
    QString FieldText(int id) const;

    // The list again for the status and mode chosen.
    void RefreshList();

private:
    void InsertFile(const QFileInfo& file);
    void OnSelectFile();
    void OnDelete();
    void OnStatus();
    void OnMode();
    // "Scenarios\*.scn", or the old battles' pattern of the mode.
    QString Pattern() const;

    bool _isNew = true;
    MultiPlayerMode _mode = MultiPlayerMode::Single;
    std::string _fileName;
    QButtonGroup* _status = nullptr;
    QButtonGroup* _modes = nullptr;
    QListWidget* _files = nullptr;
    QLineEdit* _title = nullptr;
    QLineEdit* _designer = nullptr;
    QLineEdit* _turns = nullptr;
    QPlainTextEdit* _description = nullptr;
    QPushButton* _delete = nullptr;
};

// The folder of the game's home for a folder name, found whatever its case.
std::string HomeFolder(const std::string& name);
