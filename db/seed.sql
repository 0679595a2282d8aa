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

-- The administrator account (cannot be deleted by the operator list).
INSERT INTO InSys (FCode, FName, FWord) VALUES ('01', '系统管理员', 'admin');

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
