#pragma once
// A dialog's callback written as named handlers. A dialog declares
//
//   struct FontDialog : ZR_DialogHandler<FontDialog, FontRecord> {
//     void OnInit() { ... }
//     int16_t OnClick() { return item == DG_OK || item == DG_CANCEL ? item : 0; }
//   };
//
// and hands FontDialog::Callback to the dialog manager with a pointer to its FontRecord as the user data.
// Each message builds one handler that sees the record as `dialog` and the message's dialId, item and
// msgData, and calls the handler named for the message. A message the dialog declares no handler for
// answers 0, and so does a handler that answers nothing (void).
#include <cstdint>
#include <type_traits>

#include "host/dg/DG.h"

// The record of a dialog whose callback needs none of its own (its state is global or in the items).
struct ZR_NoDialogRecord {};

template <class Handlers, class Record = ZR_NoDialogRecord>
struct ZR_DialogHandler {
  Record& dialog;
  int16_t dialId;  // the dialog or tab page the message is for
  int16_t item;
  DGMessageData msgData;

  // The message's data as the record it points to (drawing data, a list click ...).
  template <class T>
  const T* MessageData() const {
    return reinterpret_cast<const T*>(msgData);
  }

  // What a dialog leaves out answers 0.
  void OnInit() {}
  void OnChange() {}
  void OnTrack() {}
  void OnClick() {}
  void OnDoubleClick() {}
  void OnFilterChar() {}
  void OnMouseMove() {}
  void OnIdle() {}
  void OnUpdate() {}
  void OnListItemUpdate() {}
  void OnListViewDraw() {}
  void OnClose() {}

  // The dialog manager's callback. Without its record (null user data) a dialog answers 0 to everything.
  static int16_t Callback(int16_t message, int16_t dialId, int16_t item, DGUserData userData,
                          DGMessageData msgData) {
    Record* record = RecordOf(userData);
    if (record == nullptr)
      return 0;
    Handlers handler{{*record, dialId, item, msgData}};
    switch (message) {
      case DG_MSG_INIT: return Answer(handler, &Handlers::OnInit);
      case DG_MSG_CHANGE: return Answer(handler, &Handlers::OnChange);
      case DG_MSG_TRACK: return Answer(handler, &Handlers::OnTrack);
      case DG_MSG_CLICK: return Answer(handler, &Handlers::OnClick);
      case DG_MSG_DOUBLECLICK: return Answer(handler, &Handlers::OnDoubleClick);
      case DG_MSG_FILTERCHAR: return Answer(handler, &Handlers::OnFilterChar);
      case DG_MSG_MOUSEMOVE: return Answer(handler, &Handlers::OnMouseMove);
      case DG_MSG_IDLE: return Answer(handler, &Handlers::OnIdle);
      case DG_MSG_UPDATE: return Answer(handler, &Handlers::OnUpdate);
      case DG_MSG_LISTITEMUPDATE: return Answer(handler, &Handlers::OnListItemUpdate);
      case DG_MSG_LISTVIEWDRAW: return Answer(handler, &Handlers::OnListViewDraw);
      case DG_MSG_CLOSE: return Answer(handler, &Handlers::OnClose);
      default: return 0;
    }
  }

 private:
  static Record* RecordOf(DGUserData userData) {
    if constexpr (std::is_same_v<Record, ZR_NoDialogRecord>) {
      static ZR_NoDialogRecord none;
      return &none;
    } else {
      return reinterpret_cast<Record*>(userData);
    }
  }

  template <class Method>
  static int16_t Answer(Handlers& handler, Method method) {
    if constexpr (std::is_void_v<decltype((handler.*method)())>) {
      (handler.*method)();
      return 0;
    } else {
      return static_cast<int16_t>((handler.*method)());
    }
  }
};
