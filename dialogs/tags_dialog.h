#pragma once
// Asks for a project's tags: one line of text, the tags separated by commas,
// with the tags the other projects hold offered as they are typed.

#include "ui/modal_form.h"

#include <QStringList>

class QLineEdit;

namespace kelvarin {

class TagsDialog : public ui::ModalForm {
    Q_OBJECT
public:
    struct ObjectNames {
        static constexpr char window[] = "tagsDialog";
        static constexpr char tagsEdit[] = "tagsEdit";
        static constexpr char okButton[] = "tagsOk";
        static constexpr char cancelButton[] = "tagsCancel";
    };

    // `known`: every project's tags, offered for the tag being typed.
    TagsDialog(const QString& project, const QStringList& tags, const QStringList& known,
               QWidget* parent = nullptr);

    // The tags as typed: split at commas, blanks at their ends left out.
    QStringList tags() const;

private:
    QLineEdit* tagsEdit_ = nullptr;
};

} // namespace kelvarin
