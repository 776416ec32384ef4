  Caption = '^f1~:Long ' +
    'text^'
  Hint = '^f2~:h^'
