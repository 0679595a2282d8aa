-- Reference rows of the database the program arrives with (run after schema.sql).

-- Root of the category tree and the organisation itself: other code relies on
-- both being row 1 with PID 0.
INSERT INTO AssetType (ID, PID, Caption) VALUES (1, 0, '资产分类');
INSERT INTO Dep (ID, PID, Caption) VALUES (1, 0, '本单位');

-- Dictionary categories; the numbers are fixed.
INSERT INTO Category (ID, CategoryName, Sort) VALUES (1, '资产来源', 1);
INSERT INTO Category (ID, CategoryName, Sort) VALUES (2, '使用情况', 2);
INSERT INTO Category (ID, CategoryName, Sort) VALUES (3, '计量单位', 3);
INSERT INTO Category (ID, CategoryName, Sort) VALUES (4, '清理方式', 4);
INSERT INTO Category (ID, CategoryName, Sort) VALUES (5, '折旧方式', 5);

-- Delivered dictionary entries. The lists show entries in ID order, so each
-- category's IDs follow the order below.

-- 1 资产来源
INSERT INTO dictory (ID, Caption, CategoryID) VALUES (1, '购入', 1);
INSERT INTO dictory (ID, Caption, CategoryID) VALUES (2, '自建', 1);
INSERT INTO dictory (ID, Caption, CategoryID) VALUES (3, '调入', 1);
INSERT INTO dictory (ID, Caption, CategoryID) VALUES (4, '接受捐赠', 1);
INSERT INTO dictory (ID, Caption, CategoryID) VALUES (5, '投资者投入', 1);
INSERT INTO dictory (ID, Caption, CategoryID) VALUES (6, '融资租入', 1);
INSERT INTO dictory (ID, Caption, CategoryID) VALUES (7, '盘盈', 1);

-- 2 使用情况
INSERT INTO dictory (ID, Caption, CategoryID) VALUES (8, '在用', 2);
INSERT INTO dictory (ID, Caption, CategoryID) VALUES (9, '未使用', 2);
INSERT INTO dictory (ID, Caption, CategoryID) VALUES (10, '闲置', 2);
INSERT INTO dictory (ID, Caption, CategoryID) VALUES (11, '封存', 2);
INSERT INTO dictory (ID, Caption, CategoryID) VALUES (12, '出租', 2);
INSERT INTO dictory (ID, Caption, CategoryID) VALUES (13, '维修中', 2);

-- 3 计量单位
INSERT INTO dictory (ID, Caption, CategoryID) VALUES (14, '台', 3);
INSERT INTO dictory (ID, Caption, CategoryID) VALUES (15, '套', 3);
INSERT INTO dictory (ID, Caption, CategoryID) VALUES (16, '件', 3);
INSERT INTO dictory (ID, Caption, CategoryID) VALUES (17, '个', 3);
INSERT INTO dictory (ID, Caption, CategoryID) VALUES (18, '辆', 3);
INSERT INTO dictory (ID, Caption, CategoryID) VALUES (19, '张', 3);
INSERT INTO dictory (ID, Caption, CategoryID) VALUES (20, '把', 3);
INSERT INTO dictory (ID, Caption, CategoryID) VALUES (21, '部', 3);
INSERT INTO dictory (ID, Caption, CategoryID) VALUES (22, '批', 3);

-- 4 清理方式
INSERT INTO dictory (ID, Caption, CategoryID) VALUES (23, '出售', 4);
INSERT INTO dictory (ID, Caption, CategoryID) VALUES (24, '报废', 4);
INSERT INTO dictory (ID, Caption, CategoryID) VALUES (25, '毁损', 4);
INSERT INTO dictory (ID, Caption, CategoryID) VALUES (26, '捐赠', 4);
INSERT INTO dictory (ID, Caption, CategoryID) VALUES (27, '调出', 4);
INSERT INTO dictory (ID, Caption, CategoryID) VALUES (28, '盘亏', 4);

-- 5 折旧方式: the depreciation run knows the methods only by these three IDs,
-- so they are system entries (the dictionary form will not delete them).
-- 39 comes first: the asset card proposes the first method of the list.
-- The autonumber goes on from the largest ID used: the next entry added is 42.
INSERT INTO dictory (ID, Caption, CategoryID, IsSys) VALUES (39, '平均年限法', 5, 1);
INSERT INTO dictory (ID, Caption, CategoryID, IsSys) VALUES (40, '年数总和法', 5, 1);
INSERT INTO dictory (ID, Caption, CategoryID, IsSys) VALUES (41, '双倍余额递减法', 5, 1);

-- The administrator account (cannot be deleted by the operator list); its password is "admin",
-- stored as its hash.
INSERT INTO InSys (FCode, FName, FWord) VALUES ('01', '系统管理员', 'PBKDF2-SHA256$100000$8j5APyybxs0IEqMWu+OMUQ==$W93J12y6VhmYjQ1Idx8cK/WLDPwwPnxm04zxrTjhAKk=');

-- The report templates of the template list (files in the program folder's "Report").
INSERT INTO Report (ID, Code, Caption, Path, "Index") VALUES (1, 'BQ', '固定资产标签', 'Report\AssetBiaoQian.rmf', 1);
INSERT INTO Report (ID, Code, Caption, Path, "Index") VALUES (2, 'JBXX', '固定资产基本信息', 'Report\Asset.rmf', 2);
INSERT INTO Report (ID, Code, Caption, Path, "Index") VALUES (3, 'XXXX', '固定资产详细信息', 'Report\AssetDetailInfo.rmf', 3);
INSERT INTO Report (ID, Code, Caption, Path, "Index") VALUES (4, 'TJBM', '固定资产统计（按部门分组）', 'Report\AssetByDep.rmf', 4);
INSERT INTO Report (ID, Code, Caption, Path, "Index") VALUES (5, 'TJFL', '固定资产统计（按分类）', 'Report\AssetByType.rmf', 5);
INSERT INTO Report (ID, Code, Caption, Path, "Index") VALUES (6, 'TXM', '固定资产条形码', 'Report\AssetBarCode.rmf', 6);

-- The asset columns that batch modification offers, with their editor kinds.
INSERT INTO BatchAssetModify (FieldName, Caption, Tag) VALUES
  ('zcName', '资产名称', 'edtChar'),
  ('zcGuiGe', '规格型号', 'edtChar'),
  ('zcBornFactory', '生产厂家', 'edtChar'),
  ('zcOutFactoryDate', '出厂日期', 'edtDate'),
  ('zcInZDate', '入账日期', 'edtDate'),
  ('zcUseYear', '使用年限', 'edtOnlyChar'),
  ('zcTypeID', '资产类别', 'edtLookUp'),
  ('zcUseDepID', '使用部门', 'edtLookUp'),
  ('zcUsePersonID', '保管人员', 'edtCombox'),
  ('zcSourceID', '资产来源', 'edtCombox'),
  ('zcUseInfoID', '使用情况', 'edtCombox'),
  ('zcJLUnitID', '计量单位', 'edtCombox'),
  ('zcOldTypeID', '折旧方法', 'edtCombox'),
  ('zcSaveAddress', '保管地址', 'edtChar'),
  ('zcYiZheJiu', '已折旧', 'edtFloat'),
  ('zcMemo', '备注', 'edtChar');

-- The stored queries of the query module: folders at the top level, each query a SELECT below
-- one. The filter conditions of a query's parameters go in right after its "where 1=1".
-- Parameters: cParamName is alias.column of the query; cComType TcxTextEdit (a text contained in
-- the column), TcxImageComboBox (a choice from the item query in cSQL, its first field the value
-- the column must equal) or TcxDateEdit (a range of dates).
INSERT INTO SearchMain (id, iParentId, cDesc, cSQL) VALUES (1, 0, '资产查询', '');
INSERT INTO SearchMain (id, iParentId, cDesc, cSQL) VALUES (2, 1, '资产明细查询',
  'select a.zcCode as 资产编号, a.zcName as 资产名称, a.zcGuiGe as 规格型号, t.Caption as 资产类别, '
  || 'd.Caption as 使用部门, e.EmpName as 保管人员, u.Caption as 使用情况, a.zcInZDate as 入账日期, '
  || 'a.zcQuantity as 数量, a.zcAmount as 原值, a.zcSaveAddress as 存放地点 '
  || 'from Asset a left join AssetType t on a.zcTypeID = t.ID left join Dep d on a.zcUseDepID = d.ID '
  || 'left join Employee e on a.zcUsePersonID = e.ID left join dictory u on a.zcUseInfoID = u.ID '
  || 'left join (select ID, case when zcAmount < 2000 then 1 when zcAmount < 10000 then 2 '
  || 'when zcAmount < 50000 then 3 else 4 end as ValueBand from Asset) v on v.ID = a.ID '
  || 'where 1=1 and not a.IsClear order by a.zcCode');
INSERT INTO SearchMain (id, iParentId, cDesc, cSQL) VALUES (3, 1, '按部门统计',
  'select d.Caption as 使用部门, count(a.ID) as 资产数量, sum(a.zcQuantity) as 数量合计, sum(a.zcAmount) as 原值合计 '
  || 'from Asset a left join Dep d on a.zcUseDepID = d.ID '
  || 'where 1=1 and not a.IsClear group by a.zcUseDepID, d.Caption order by a.zcUseDepID');
INSERT INTO SearchMain (id, iParentId, cDesc, cSQL) VALUES (4, 1, '按类别统计',
  'select t.Caption as 资产类别, count(a.ID) as 资产数量, sum(a.zcQuantity) as 数量合计, sum(a.zcAmount) as 原值合计 '
  || 'from Asset a left join AssetType t on a.zcTypeID = t.ID '
  || 'where 1=1 and not a.IsClear group by a.zcTypeID, t.Caption order by a.zcTypeID');
INSERT INTO SearchMain (id, iParentId, cDesc, cSQL) VALUES (5, 1, '按使用情况统计',
  'select u.Caption as 使用情况, count(a.ID) as 资产数量, sum(a.zcAmount) as 原值合计 '
  || 'from Asset a left join dictory u on a.zcUseInfoID = u.ID '
  || 'where not a.IsClear group by a.zcUseInfoID, u.Caption order by a.zcUseInfoID');
INSERT INTO SearchMain (id, iParentId, cDesc, cSQL) VALUES (6, 0, '变动查询', '');
INSERT INTO SearchMain (id, iParentId, cDesc, cSQL) VALUES (7, 6, '资产转移记录',
  'select a.zcCode as 资产编号, a.zcName as 资产名称, a.zcGuiGe as 规格型号, m.MoveDate as 转移日期, '
  || 'd.Caption as 原使用部门, m.zcAddress as 原存放地点, p.EmpName as 原保管人员, '
  || 'n.Caption as 现使用部门, m.NowAddress as 现存放地点, q.EmpName as 现保管人员, '
  || 'm.MovePerson as 经办人, m.MovePZRen as 批准人, m.Remark as 备注 '
  || 'from MoveAsset m left join Asset a on m.zcID = a.ID left join Dep d on m.zcDepID = d.ID '
  || 'left join Employee p on m.zcUsePersonID = p.ID left join Dep n on m.NowDepID = n.ID '
  || 'left join Employee q on m.NowUsePersonID = q.ID '
  || 'where 1=1 order by m.MoveDate, m.ID');
INSERT INTO SearchMain (id, iParentId, cDesc, cSQL) VALUES (8, 6, '资产清理记录',
  'select a.zcCode as 资产编号, a.zcName as 资产名称, a.zcGuiGe as 规格型号, c.ClearDate as 清理日期, '
  || 'k.Caption as 清理方式, p.EmpName as 清理人, c.PZR as 批准人, a.zcAmount as 原值, c.Remark as 备注 '
  || 'from ClearAsset c left join Asset a on c.zcID = a.ID left join dictory k on c.ClearTypeID = k.ID '
  || 'left join Employee p on c.ClearPersonID = p.ID '
  || 'where 1=1 order by c.ClearDate, c.ID');
INSERT INTO SearchMain (id, iParentId, cDesc, cSQL) VALUES (9, 6, '资产维修记录',
  'select a.zcCode as 资产编号, a.zcName as 资产名称, a.zcGuiGe as 规格型号, w.baoDate as 报修日期, '
  || 'p.EmpName as 报修人, w.wxReason as 维修原因, w.wxDate as 维修日期, w.wxResult as 维修结果, '
  || 'w.wxFee as 维修费用, w.PZR as 批准人, w.Remark as 备注 '
  || 'from wxAsset w left join Asset a on w.zcID = a.ID left join Employee p on w.baoPersonID = p.ID '
  || 'where 1=1 order by w.wxDate, w.ID');
INSERT INTO SearchMain (id, iParentId, cDesc, cSQL) VALUES (10, 6, '资产借出记录',
  'select a.zcCode as 资产编号, a.zcName as 资产名称, a.zcGuiGe as 规格型号, l.LendDate as 借出日期, '
  || 'l.BackDate as 拟还日期, g.Caption as 借用部门, b.EmpName as 借用人, p.EmpName as 借出经手人, '
  || 'l.LendQuantity as 借出数量, l.PZR as 批准人, '
  || 'case when l.IsBack <> 0 then ''已归还'' else ''未归还'' end as 归还状态, l.Remark as 备注 '
  || 'from LendAsset l left join Asset a on l.zcID = a.ID left join Dep g on l.borrowDepID = g.ID '
  || 'left join Employee b on l.BorrowPersonID = b.ID left join Employee p on l.LendPersonID = p.ID '
  || 'where 1=1 order by l.LendDate, l.ID');
INSERT INTO SearchMain (id, iParentId, cDesc, cSQL) VALUES (11, 6, '资产归还记录',
  'select a.zcCode as 资产编号, a.zcName as 资产名称, a.zcGuiGe as 规格型号, l.LendDate as 借出日期, '
  || 'k.BackDate as 归还日期, g.Caption as 借用部门, b.EmpName as 借用人, j.EmpName as 经手人, '
  || 'l.LendQuantity as 借出数量, k.Remark as 备注 '
  || 'from BackAsset k left join LendAsset l on k.LendID = l.ID left join Asset a on k.zcID = a.ID '
  || 'left join Dep g on l.borrowDepID = g.ID left join Employee b on l.BorrowPersonID = b.ID '
  || 'left join Employee j on k.JingShouren = j.ID '
  || 'where 1=1 order by k.BackDate, k.ID');

INSERT INTO SearchParam (iMainId, cParamDesc, cParamName, cComType, cSQL) VALUES
  (2, '资产编号', 'a.zcCode', 'TcxTextEdit', ''),
  (2, '资产名称', 'a.zcName', 'TcxTextEdit', ''),
  (2, '规格型号', 'a.zcGuiGe', 'TcxTextEdit', ''),
  (2, '资产类别', 'a.zcTypeID', 'TcxImageComboBox', 'select ID, Caption from AssetType where PID <> 0 order by ID'),
  (2, '使用部门', 'a.zcUseDepID', 'TcxImageComboBox', 'select ID, Caption from Dep order by ID'),
  (2, '保管人员', 'a.zcUsePersonID', 'TcxImageComboBox', 'select ID, EmpName from Employee order by ID'),
  (2, '使用情况', 'a.zcUseInfoID', 'TcxImageComboBox', 'select ID, Caption from dictory where CategoryID = 2 order by ID'),
  (2, '入账日期', 'a.zcInZDate', 'TcxDateEdit', ''),
  (2, '原值区间', 'v.ValueBand', 'TcxImageComboBox',
   'select 1, ''2千元以下'' union all select 2, ''2千至1万元'' union all select 3, ''1万至5万元'' union all select 4, ''5万元以上'''),
  (2, '使用年限', 'a.zcUseYear', 'TcxImageComboBox',
   'select distinct zcUseYear, zcUseYear || ''年'' from Asset where zcUseYear > 0 order by zcUseYear'),
  (3, '资产类别', 'a.zcTypeID', 'TcxImageComboBox', 'select ID, Caption from AssetType where PID <> 0 order by ID'),
  (3, '资产名称', 'a.zcName', 'TcxTextEdit', ''),
  (3, '入账日期', 'a.zcInZDate', 'TcxDateEdit', ''),
  (4, '使用部门', 'a.zcUseDepID', 'TcxImageComboBox', 'select ID, Caption from Dep order by ID'),
  (4, '资产名称', 'a.zcName', 'TcxTextEdit', ''),
  (4, '入账日期', 'a.zcInZDate', 'TcxDateEdit', ''),
  (7, '资产编号', 'a.zcCode', 'TcxTextEdit', ''),
  (7, '资产名称', 'a.zcName', 'TcxTextEdit', ''),
  (7, '转移日期', 'm.MoveDate', 'TcxDateEdit', ''),
  (7, '原使用部门', 'm.zcDepID', 'TcxImageComboBox', 'select ID, Caption from Dep order by ID'),
  (7, '现使用部门', 'm.NowDepID', 'TcxImageComboBox', 'select ID, Caption from Dep order by ID'),
  (8, '资产编号', 'a.zcCode', 'TcxTextEdit', ''),
  (8, '资产名称', 'a.zcName', 'TcxTextEdit', ''),
  (8, '清理日期', 'c.ClearDate', 'TcxDateEdit', ''),
  (8, '清理方式', 'c.ClearTypeID', 'TcxImageComboBox', 'select ID, Caption from dictory where CategoryID = 4 order by ID'),
  (9, '资产名称', 'a.zcName', 'TcxTextEdit', ''),
  (9, '维修原因', 'w.wxReason', 'TcxTextEdit', ''),
  (9, '维修日期', 'w.wxDate', 'TcxDateEdit', ''),
  (9, '报修人', 'w.baoPersonID', 'TcxImageComboBox', 'select ID, EmpName from Employee order by ID'),
  (10, '资产名称', 'a.zcName', 'TcxTextEdit', ''),
  (10, '借出日期', 'l.LendDate', 'TcxDateEdit', ''),
  (10, '借用部门', 'l.borrowDepID', 'TcxImageComboBox', 'select ID, Caption from Dep order by ID'),
  (10, '借用人', 'l.BorrowPersonID', 'TcxImageComboBox', 'select ID, EmpName from Employee order by ID'),
  (11, '资产名称', 'a.zcName', 'TcxTextEdit', ''),
  (11, '归还日期', 'k.BackDate', 'TcxDateEdit', ''),
  (11, '借用部门', 'l.borrowDepID', 'TcxImageComboBox', 'select ID, Caption from Dep order by ID');
